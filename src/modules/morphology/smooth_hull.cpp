// Smooth_Hull: smooths the outer border of each object.
//
// Each object (an eight-connected region of object pixels) is traced along its outer border: Moore
// neighbour tracing, clockwise as the image lies in memory, from the object's first pixel in row
// order until that pixel is left a second time the way it was left first; a pixel on a line one
// pixel wide is met once from each side. Every border point then moves towards the average of the
// n border points around it (itself, (n - 1) / 2 before it and n / 2 after it along the closed
// border), where n is "window_size" clamped to 1 ... the number of border points. "weight"
// (0 ... 1000, outside clamped) says how strongly: the new point is the average taken weight + 1
// times and the old point once, divided by weight + 2, so 0 moves each point half way and large
// weights nearly all the way.
//
// The result is the smoothed hull of each object: the image becomes black except for the pixels
// inside or on the smoothed border polygon of an object (a pixel is inside when its centre is, and
// on the border when a line drawn along an edge of the polygon passes it). Those that were object
// pixels keep their colours; the others take the colour of the object's first pixel. Holes are
// inside the hull and are filled. A window of 1 leaves every object as it was, holes filled.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/morphology/small_regions.h"
#include "vars/value_text.h"

namespace oc::modules {

namespace {

constexpr IntRange kWeightRange{0, 1000};

struct Point {
    double x, y;
};

// The eight neighbours clockwise (y grows down the memory rows), starting at the west.
constexpr int kDx[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr int kDy[8] = {0, -1, -1, -1, 0, 1, 1, 1};

int directionOf(int dx, int dy) {
    for (int d = 0; d < 8; ++d) {
        if (kDx[d] == dx && kDy[d] == dy) return d;
    }
    return 0;
}

// The outer border of the object whose first pixel in row order is (x, y), on the labeller's padded
// map (its frame is not object, so every step stays inside the map). `longest` bounds the steps.
void traceBorder(const morphology::RegionLabeller& map, int x, int y, std::size_t longest, std::vector<Point>& border) {
    const unsigned char* keys = map.keys();
    const auto isObjectAt = [&](int u, int v) { return keys[map.at(u, v)] != 0; };
    border.assign(1, Point{static_cast<double>(x), static_cast<double>(y)});
    // The pixel before the first one in row order is background: the search starts past it.
    int cx = x, cy = y, back = 0;
    int firstStep = -1;
    for (std::size_t steps = 0; steps < longest; ++steps) {
        int found = -1;
        for (int k = 1; k <= 8; ++k) {
            const int d = (back + k) % 8;
            if (isObjectAt(cx + kDx[d], cy + kDy[d])) {
                found = d;
                break;
            }
        }
        if (found < 0) return;  // a single pixel
        if (cx == x && cy == y) {
            if (found == firstStep) break;
            if (firstStep < 0) firstStep = found;
        }
        // The last background pixel seen before the step, as seen from the pixel stepped to.
        const int before = (found + 7) % 8;
        const int nx = cx + kDx[found], ny = cy + kDy[found];
        back = directionOf(cx + kDx[before] - nx, cy + kDy[before] - ny);
        cx = nx;
        cy = ny;
        if (cx == x && cy == y) continue;
        border.push_back(Point{static_cast<double>(cx), static_cast<double>(cy)});
    }
}

// Moves each point towards the average of the `window` points around it (window in 1 ... size).
void smoothBorder(const std::vector<Point>& border, int window, int weight, std::vector<double>& sums,
                  std::vector<Point>& smoothed) {
    const std::size_t size = border.size();
    sums.assign(2 * (size + 1), 0.0);  // running sums of x, then of y
    double* sumX = sums.data();
    double* sumY = sums.data() + size + 1;
    for (std::size_t i = 0; i < size; ++i) {
        sumX[i + 1] = sumX[i] + border[i].x;
        sumY[i + 1] = sumY[i] + border[i].y;
    }
    const auto n = static_cast<std::size_t>(window);
    const auto windowSum = [&](const double* sum, std::size_t first) {
        if (first + n <= size) return sum[first + n] - sum[first];
        return sum[size] - sum[first] + sum[first + n - size];
    };
    smoothed.resize(size);
    const std::size_t lead = (n - 1) / 2;
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t first = (i + size - lead % size) % size;
        const Point average{windowSum(sumX, first) / static_cast<double>(n), windowSum(sumY, first) / static_cast<double>(n)};
        smoothed[i] = {(average.x * (weight + 1) + border[i].x) / (weight + 2),
                       (average.y * (weight + 1) + border[i].y) / (weight + 2)};
    }
}

// Paints the pixels inside and on a closed polygon through `paint(x, y)`, inside the image only.
template <class Paint>
void fillPolygon(const std::vector<Point>& polygon, int width, int height, Paint paint) {
    const auto plot = [&](long x, long y) {
        if (x >= 0 && y >= 0 && x < width && y < height) paint(static_cast<int>(x), static_cast<int>(y));
    };
    const std::size_t size = polygon.size();
    double top = polygon[0].y, bottom = polygon[0].y;
    for (const Point& p : polygon) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    std::vector<double> crossings;
    for (long y = std::max(0L, std::lround(std::ceil(top))); y <= std::min<long>(height - 1, std::lround(std::floor(bottom))); ++y) {
        crossings.clear();
        const auto row = static_cast<double>(y);
        for (std::size_t i = 0; i < size; ++i) {
            const Point& a = polygon[i];
            const Point& b = polygon[(i + 1) % size];
            if ((a.y <= row && row < b.y) || (b.y <= row && row < a.y)) crossings.push_back(a.x + (row - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t c = 0; c + 1 < crossings.size(); c += 2) {
            for (long x = std::lround(std::ceil(crossings[c])); x <= std::lround(std::floor(crossings[c + 1])); ++x) plot(x, y);
        }
    }
    for (std::size_t i = 0; i < size; ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % size];
        const long steps = std::max({1L, std::lround(std::fabs(b.x - a.x)), std::lround(std::fabs(b.y - a.y))});
        for (long s = 0; s <= steps; ++s) {
            const double t = static_cast<double>(s) / static_cast<double>(steps);
            plot(std::lround(a.x + (b.x - a.x) * t), std::lround(a.y + (b.y - a.y) * t));
        }
    }
}

}  // namespace

class SmoothHullCore final : public virtual ModuleCore {
public:
    SmoothHullCore() {
        declareText("window_size", windowSize_, "2");
        declareInt("weight", weight_, 0);
    }

    void release() override {
        labeller_ = {};
        traced_ = {};
        border_ = {};
        smoothed_ = {};
        sums_ = {};
    }

    int process(unsigned char* image, void*, unsigned char* spare, int width, int height, int) override {
        if (width < 1 || height < 1) return 1;
        const std::size_t row = static_cast<std::size_t>(width) * 3;
        std::memcpy(spare, image, row * height);
        std::memset(image, 0, row * height);
        const std::uint32_t next = labeller_.label(spare, width, height, morphology::RegionPixels::kObjects, false);
        traced_.assign(next, 0);
        const int windowSize = resolveInteger(windowSize_.c_str());
        const int weight = kWeightRange.clamp(weight_);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t region = labeller_.root(labeller_.labels()[labeller_.at(x, y)]);
                if (region == 0 || traced_[region]) continue;
                traced_[region] = 1;
                traceBorder(labeller_, x, y, 8 * static_cast<std::size_t>(width + 2) * (height + 2), border_);
                const int window = std::clamp(windowSize, 1, static_cast<int>(std::min<std::size_t>(border_.size(), 0x7FFFFFFF)));
                smoothBorder(border_, window, weight, sums_, smoothed_);
                const unsigned char* color = spare + static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x) * 3;
                fillPolygon(smoothed_, width, height, [&](int u, int v) {
                    const std::size_t at = static_cast<std::size_t>(v) * row + static_cast<std::size_t>(u) * 3;
                    const bool wasObject = labeller_.keys()[labeller_.at(u, v)] != 0;
                    std::memcpy(image + at, wasObject ? spare + at : color, 3);
                });
            }
        }
        return 1;
    }

private:
    std::string windowSize_;
    int weight_ = 0;
    morphology::RegionLabeller labeller_;
    std::vector<unsigned char> traced_;
    std::vector<Point> border_, smoothed_;
    std::vector<double> sums_;
};

namespace {
constexpr const char* kInputs =
    "window_size,int,,Window Size,Options,The number of border points averaged around each border point\n"
    "weight,int,,Weight,Options,How strongly each border point moves towards the average\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition SmoothHullCoreDefinition = {
    "SmoothHullCore", "Blobs",
    "Smooths the outer border of each object by averaging its border points.",
    "Smooth_Hull.php", kInputs, kOutputs, &createModule<SmoothHullCore>};

}  // namespace oc::modules
