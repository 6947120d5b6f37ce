// Canny: finds thin edge lines by Canny's gradient, non-maximum suppression and hysteresis.
//
// Choices made here:
// - The blur reaches r = trunc(theta * 2.5 + 0.5) pixels each side, at most 100 (201 taps, the
//   shared kernel's limit). r = 0 is the one-tap kernel [1024], which changes nothing, so theta
//   below 0.2 blurs as little as theta 0, a negative or non-number theta: not at all.
// - The gradient direction is the vector (gx, gy) with x along the row and y towards the next row
//   in memory. The first side of the suppression lies one step along it, the second one step
//   against it. Interpolated magnitudes are compared exactly, in integers, never rounded.
// - Thresholds below 0 count as 0; their squares are 64-bit.
// - The module's gradient buffer holds per pixel gx and gy (16 bits each) and the class (one byte);
//   the squared magnitudes (32 bits per pixel) go into the work buffer. When the buffer cannot be
//   allocated the error is reported once and the image is left unchanged.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/smooth/gaussian_kernel.h"
#include "platform/memory.h"
#include "vars/value_text.h"

namespace oc::modules {

namespace {

enum EdgeClass : std::uint8_t { kNoEdge = 0, kStrong = 1, kWeak = 2, kVisited = 3 };

constexpr int kMaxReach = (smooth::kMaxTaps - 1) / 2;
constexpr std::size_t kBufferBytesPerPixel = 2 * sizeof(std::int16_t) + sizeof(std::uint8_t);
constexpr const char* kOutOfMemory =
    "Canny: out of memory for the gradients of a %d x %d image; the image was left unchanged.";

// Pixels the blur reaches on each side for theta; 0 means no blur.
int blurReach(float theta) {
    if (!smooth::blursWith(theta)) return 0;
    const double reach = std::trunc(theta * 2.5 + 0.5);
    return reach >= kMaxReach ? kMaxReach : static_cast<int>(reach);
}

// a - b at the byte whose difference is largest in size; ties go to byte 2, then to byte 1.
int strongestDifference(const unsigned char* a, const unsigned char* b) {
    const int d0 = a[0] - b[0], d1 = a[1] - b[1], d2 = a[2] - b[2];
    const int best = std::abs(d1) > std::abs(d2) ? d1 : d2;
    return std::abs(d0) > std::abs(best) ? d0 : best;
}

// gx from W - E and gy from N - S per pixel (C in place of the neighbour missing at an end).
void computeGradients(const unsigned char* image, int width, int height, std::int16_t* gx, std::int16_t* gy) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = image + y * rowBytes;
        const unsigned char* above = y == 0 ? row : row - rowBytes;
        const unsigned char* below = y == height - 1 ? row : row + rowBytes;
        std::int16_t* outX = gx + static_cast<std::size_t>(y) * width;
        std::int16_t* outY = gy + static_cast<std::size_t>(y) * width;
        outX[0] = static_cast<std::int16_t>(strongestDifference(row, row + 3));
        for (int x = 1; x < width - 1; ++x) {
            outX[x] = static_cast<std::int16_t>(strongestDifference(row + (x - 1) * 3, row + (x + 1) * 3));
        }
        outX[width - 1] = static_cast<std::int16_t>(strongestDifference(row + (width - 2) * 3, row + (width - 1) * 3));
        for (int x = 0; x < width; ++x) {
            outY[x] = static_cast<std::int16_t>(strongestDifference(above + x * 3, below + x * 3));
        }
    }
}

void computeMagnitudes(const std::int16_t* gx, const std::int16_t* gy, std::uint32_t* magnitudes, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i) magnitudes[i] = static_cast<std::uint32_t>(gx[i] * gx[i] + gy[i] * gy[i]);
}

// Whether pixel i (interior) is not a maximum along its gradient: the magnitudes one step along
// and one step against (gx, gy) are interpolated between the straight neighbour on the larger
// component's axis and the diagonal neighbour, weighted by the components' difference and by the
// smaller component. Compared with the pixel's own magnitude, all scaled by the larger component.
bool isSuppressed(const std::uint32_t* m, std::size_t i, int gx, int gy, int width) {
    const std::int64_t ax = std::abs(gx), ay = std::abs(gy);
    const std::ptrdiff_t stepX = gx < 0 ? -1 : 1;
    const std::ptrdiff_t stepY = gy < 0 ? -static_cast<std::ptrdiff_t>(width) : width;
    const bool alongX = ax >= ay;
    const std::ptrdiff_t straight = alongX ? stepX : stepY;
    const std::ptrdiff_t diagonal = stepX + stepY;
    const std::int64_t major = alongX ? ax : ay, minor = alongX ? ay : ax;
    const std::int64_t own = m[i] * major;
    const std::int64_t first = m[i + straight] * (major - minor) + m[i + diagonal] * minor;
    const std::int64_t second = m[i - straight] * (major - minor) + m[i - diagonal] * minor;
    return first > own || second >= own;
}

// Classes of all pixels: interior maxima above the thresholds are strong or weak, the rest none.
void classify(const std::int16_t* gx, const std::int16_t* gy, const std::uint32_t* m, std::uint8_t* classes,
              int width, int height, std::int64_t low2, std::int64_t high2) {
    std::memset(classes, kNoEdge, static_cast<std::size_t>(width) * height);
    const std::int64_t least = std::min(low2, high2);  // at or below it a pixel is neither strong nor weak
    for (int y = 1; y < height - 1; ++y) {
        for (int x = 1; x < width - 1; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            if (m[i] <= least || isSuppressed(m, i, gx[i], gy[i], width)) continue;
            classes[i] = m[i] > high2 ? kStrong : kWeak;
        }
    }
}

}  // namespace

class CannyCore final : public virtual ModuleCore {
public:
    CannyCore() {
        declareText("low_threshold", lowThreshold_, "0");
        declareText("high_threshold", highThreshold_, "30");
        declareText("theta", theta_, "1.0");
    }
    ~CannyCore() override { freeGradients(); }

    int process(unsigned char* image, void* wide, unsigned char* spare, int width, int height, int) override {
        const std::int64_t low = std::max(0, resolveInteger(lowThreshold_.c_str()));
        const std::int64_t high = std::max(0, resolveInteger(highThreshold_.c_str()));
        const float theta = resolveFloat(theta_.c_str());
        if (width < 3 || height < 3) return 1;
        const std::size_t pixels = static_cast<std::size_t>(width) * height;
        if (!holdGradients(pixels)) {
            reportOnce(kOutOfMemory, width, height);
            return 1;
        }
        clearReport(kOutOfMemory);
        if (const int reach = blurReach(theta); reach > 0) {
            kernel_.prepare(2 * reach + 1, theta);
            smooth::separableBlur(image, spare, width, height, kernel_.weights(), kernel_.taps());
        }
        auto* gx = static_cast<std::int16_t*>(gradients_);
        std::int16_t* gy = gx + pixels;
        auto* classes = reinterpret_cast<std::uint8_t*>(gy + pixels);
        auto* magnitudes = static_cast<std::uint32_t*>(wide);
        computeGradients(image, width, height, gx, gy);
        computeMagnitudes(gx, gy, magnitudes, pixels);
        classify(gx, gy, magnitudes, classes, width, height, low * low, high * high);
        traceStrongEdges(classes, image, width, height);
        return 1;
    }

    void release() override { freeGradients(); }

private:
    struct TraceStep {
        std::size_t pixel;
        int next;  // the next neighbour to visit, 0..8 in the order of kNeighbourOrder
    };

    // Makes the gradient buffer hold at least `pixels`; false when it cannot be allocated.
    bool holdGradients(std::size_t pixels) {
        if (pixels <= capacity_) return true;
        freeGradients();
        gradients_ = checkedAlloc(pixels * kBufferBytesPerPixel);
        if (gradients_ == nullptr) return false;
        capacity_ = pixels;
        return true;
    }

    void freeGradients() {
        checkedFree(gradients_);
        gradients_ = nullptr;
        capacity_ = 0;
    }

    // Clears the image and draws every strong pixel white with the weak pixels connected to it.
    void traceStrongEdges(std::uint8_t* classes, unsigned char* image, int width, int height) {
        std::memset(image, 0, static_cast<std::size_t>(width) * height * 3);
        const std::ptrdiff_t w = width;
        // E, W, NW, N, NE, SW, S, SE
        const std::ptrdiff_t neighbours[8] = {1, -1, -w - 1, -w, -w + 1, w - 1, w, w + 1};
        const std::size_t pixels = static_cast<std::size_t>(width) * height;
        for (std::size_t i = 0; i < pixels; ++i) {
            if (classes[i] == kStrong) traceStrongEdge(i, classes, image, neighbours);
        }
    }

    // Paints `start` and, depth first in the neighbour order, every weak pixel reached from it
    // through weak pixels, marking them visited. The trail is an explicit stack, so chains of any
    // length are followed.
    void traceStrongEdge(std::size_t start, std::uint8_t* classes, unsigned char* image,
                         const std::ptrdiff_t (&neighbours)[8]) {
        paintWhite(image, start);
        trail_.push_back({start, 0});
        while (!trail_.empty()) {
            TraceStep& step = trail_.back();
            const std::size_t pixel = step.pixel;
            int next = step.next;
            while (next < 8 && classes[pixel + neighbours[next]] != kWeak) ++next;
            if (next == 8) {
                trail_.pop_back();
                continue;
            }
            step.next = next + 1;
            const std::size_t neighbour = pixel + neighbours[next];
            classes[neighbour] = kVisited;
            paintWhite(image, neighbour);
            trail_.push_back({neighbour, 0});
        }
    }

    static void paintWhite(unsigned char* image, std::size_t pixel) { std::memset(image + pixel * 3, 255, 3); }

    std::string lowThreshold_, highThreshold_, theta_;
    smooth::GaussianKernel kernel_;
    void* gradients_ = nullptr;  // gx, gy and the classes of capacity_ pixels, from checkedAlloc
    std::size_t capacity_ = 0;
    std::vector<TraceStep> trail_;
};

namespace {
constexpr const char* kInputs =
    "low_threshold,int,0;255,Low Threshold,Options,Weaker edges above this are kept when they connect to strong edges\n"
    "high_threshold,int,0;255,High Threshold,Options,Edges above this are always kept\n"
    "theta,float,0.0;10.0,Theta,Options,The amount of Gaussian blur applied first, 0 for none\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition CannyCoreDefinition = {
    "CannyCore", "Edges",
    "Finds thin, connected edge lines with the Canny edge detector.",
    "Canny.php", kInputs, kOutputs, &createModule<CannyCore>};

}  // namespace oc::modules
