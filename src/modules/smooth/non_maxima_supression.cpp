// Non_Maxima_Supression: keeps only the pixels that are brighter than their neighbors and blackens the rest.
//
// Works per byte. A byte keeps its value when it is at least "threshold" (clamped to 0 ... 255)
// and no byte it is compared with is larger; otherwise it becomes 0. Equal values do not suppress
// each other, so a plateau or a ridge two pixels wide is kept whole.
// - All Directions: compared with the square window of side "window_size" (clamped to 3 ... 31,
//   placed as box_filters.h says, cut at the image edges).
// - Gradient Direction: compared with the bytes on the line through the pixel across the edge,
//   the same number of positions before and after it as the window has, cut at the image edges.
//   "Across the edge" is the dominant direction of the 3 x 3 Sobel gradients of that byte (edge
//   pixels repeated outward) over the pixel's 3 x 3 neighbourhood (their structure tensor), taken
//   to the nearest of horizontal, vertical and the two diagonals (ties go to the axis), so that the
//   crest of a ridge, whose own gradient vanishes or runs along the ridge, is compared across it.
//   Where there is no gradient the line is horizontal.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/smooth/box_filters.h"

namespace oc::modules {

class NonMaximaCore final : public virtual ModuleCore {
public:
    NonMaximaCore() {
        declareInt("window_size", windowSize_, kWindowRange.low);
        declareInt("threshold", threshold_, 0);
        declareBool("along_gradient", alongGradient_, false);
    }

    void release() override {
        std::vector<std::int16_t>().swap(gx_);
        std::vector<std::int16_t>().swap(gy_);
        ModuleCore::release();
    }

    int process(unsigned char* image, void* wide, unsigned char* spare, int width, int height, int) override {
        if (width < 1 || height < 1) return 1;
        const int side = kWindowRange.clamp(windowSize_);
        if (alongGradient_) {
            largestAcrossEdges(image, spare, width, height, side);
        } else {
            smooth::slidingExtreme(smooth::Extreme::kMax, image, spare, width, height, side,
                                   smooth::WindowShape::kSquare, static_cast<unsigned char*>(wide));
        }
        const int threshold = kThresholdRange.clamp(threshold_);
        const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
        for (std::size_t i = 0; i < bytes; ++i) {
            if (image[i] < spare[i] || image[i] < threshold) image[i] = 0;
        }
        return 1;
    }

private:
    static constexpr IntRange kWindowRange{3, 31};
    static constexpr IntRange kThresholdRange{0, 255};

    struct Step {
        int dx, dy;
    };

    // The Sobel gradients of every byte, edge pixels repeated outward.
    void computeGradients(const unsigned char* image, int width, int height) {
        const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
        gx_.resize(bytes);
        gy_.resize(bytes);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                for (int c = 0; c < 3; ++c) {
                    auto at = [&](int u, int v) {
                        u = std::clamp(u, 0, width - 1);
                        v = std::clamp(v, 0, height - 1);
                        return static_cast<int>(image[(static_cast<std::size_t>(v) * width + u) * 3 + c]);
                    };
                    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3 + c;
                    gx_[i] = static_cast<std::int16_t>(at(x + 1, y - 1) + 2 * at(x + 1, y) + at(x + 1, y + 1) -
                                                       at(x - 1, y - 1) - 2 * at(x - 1, y) - at(x - 1, y + 1));
                    gy_[i] = static_cast<std::int16_t>(at(x - 1, y + 1) + 2 * at(x, y + 1) + at(x + 1, y + 1) -
                                                       at(x - 1, y - 1) - 2 * at(x, y - 1) - at(x + 1, y - 1));
                }
            }
        }
    }

    // The step across the edge at byte c of (x, y): the dominant direction of the gradients of the
    // 3 x 3 neighbourhood inside the image. With the tensor sums Jxx, Jyy, Jxy the direction's
    // doubled angle has cosine part A = Jxx - Jyy and sine part B = 2 Jxy; quantising it to
    // multiples of 90 degrees quantises the direction to multiples of 45.
    Step acrossEdge(int width, int height, int x, int y, int c) const {
        std::int64_t jxx = 0, jyy = 0, jxy = 0;
        for (int v = std::max(y - 1, 0); v <= std::min(y + 1, height - 1); ++v) {
            for (int u = std::max(x - 1, 0); u <= std::min(x + 1, width - 1); ++u) {
                const std::size_t i = (static_cast<std::size_t>(v) * width + u) * 3 + c;
                jxx += gx_[i] * gx_[i];
                jyy += gy_[i] * gy_[i];
                jxy += gx_[i] * gy_[i];
            }
        }
        const std::int64_t a = jxx - jyy, b = 2 * jxy;
        if (std::abs(a) >= std::abs(b)) return a >= 0 ? Step{1, 0} : Step{0, 1};
        return b > 0 ? Step{1, 1} : Step{1, -1};
    }

    // Writes into `largest` the largest byte on each byte's line across the edge, `side` positions long.
    void largestAcrossEdges(const unsigned char* image, unsigned char* largest, int width, int height, int side) {
        computeGradients(image, width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                for (int c = 0; c < 3; ++c) {
                    const Step step = acrossEdge(width, height, x, y, c);
                    unsigned char top = 0;
                    for (int k = -(side / 2); k <= side - 1 - side / 2; ++k) {
                        const int u = x + k * step.dx, v = y + k * step.dy;
                        if (u < 0 || u >= width || v < 0 || v >= height) continue;
                        top = std::max(top, image[(static_cast<std::size_t>(v) * width + u) * 3 + c]);
                    }
                    largest[(static_cast<std::size_t>(y) * width + x) * 3 + c] = top;
                }
            }
        }
    }

    int windowSize_ = kWindowRange.low;
    int threshold_ = 0;
    bool alongGradient_ = false;
    std::vector<std::int16_t> gx_, gy_;  // Sobel gradients per byte
};

namespace {
constexpr const char* kInputs =
    "window_size,int,3;31,Window Size,Options,The size of the neighborhood a pixel is compared with\n"
    "threshold,int,0;255,Threshold,Options,The smallest value a kept maximum may have\n"
    "along_gradient,bool,0:All Directions;1:Gradient Direction,Compare,Options,Whether a pixel is compared with all neighbors or only across the edge\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition NonMaximaCoreDefinition = {
    "NonMaximaCore", "Filters",
    "Keeps only the pixels that are brighter than their neighbors and blackens the rest.",
    "Non_Maxima_Supression.php", kInputs, kOutputs, &createModule<NonMaximaCore>};

}  // namespace oc::modules
