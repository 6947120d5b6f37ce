// Median: replaces each pixel by the color of median intensity around it.
//
// Each pixel takes the whole colour of a pixel of its window (placed and cut at the image edges as
// box_filters.h says) whose intensity R + G + B (0 ... 765) is the median of the window's
// intensities: the first intensity at which the running count exceeds half the number of pixels
// the window holds (a window cut at the edges, or larger than the image, holds fewer than n x n);
// of the window's pixels with that intensity, the last one in row order.
#include <array>
#include <cstdint>
#include <cstring>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/smooth/box_statistic_modules.h"

namespace oc::modules {

namespace {

constexpr int kLastIntensity = 765;

// The intensities of a window that slides down one column of output, kept as a histogram that
// also remembers, per intensity, the last window pixel in row order that had it. Rows enter at
// the bottom, so an entering pixel is later than every pixel already in the window; a leaving top
// row holds the last pixel of an intensity only when no lower row has that intensity, and then
// its count falls to 0. The median is kept with the number of window pixels below it, and moves
// from where it was instead of counting again from 0.
class SlidingMedian {
public:
    SlidingMedian(const std::uint16_t* intensities, int width) : intensities_(intensities), width_(width) {}

    void clear() {
        counts_.fill(0);
        total_ = 0;
        median_ = 0;
        below_ = 0;
    }

    void addRow(int y, smooth::Span columns) {
        const std::size_t start = static_cast<std::size_t>(y) * width_;
        for (std::size_t at = start + columns.first; at <= start + columns.last; ++at) {
            const int intensity = intensities_[at];
            ++counts_[intensity];
            last_[intensity] = at;
            if (intensity < median_) ++below_;
        }
        total_ += columns.count();
    }

    void removeRow(int y, smooth::Span columns) {
        const std::size_t start = static_cast<std::size_t>(y) * width_;
        for (std::size_t at = start + columns.first; at <= start + columns.last; ++at) {
            const int intensity = intensities_[at];
            --counts_[intensity];
            if (intensity < median_) --below_;
        }
        total_ -= columns.count();
    }

    // The pixel (row-major index) whose colour the window's median gives.
    std::size_t medianPixel() {
        const int half = total_ / 2;
        while (median_ < kLastIntensity && below_ + counts_[median_] <= half) below_ += counts_[median_++];
        while (below_ > half) below_ -= counts_[--median_];
        return last_[median_];
    }

private:
    const std::uint16_t* intensities_;
    int width_;
    std::array<int, kLastIntensity + 1> counts_{};
    std::array<std::size_t, kLastIntensity + 1> last_{};
    int total_ = 0;
    int median_ = 0;  // the median of the last call, or where the search starts
    int below_ = 0;   // window pixels with an intensity below median_
};

void fillIntensities(const unsigned char* image, std::uint16_t* intensities, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i, image += 3) intensities[i] = static_cast<std::uint16_t>(image[0] + image[1] + image[2]);
}

// Writes the median colours of `source` into `target` (distinct), one column at a time.
void medianFilter(const unsigned char* source, const std::uint16_t* intensities, unsigned char* target, int width,
                  int height, int n) {
    SlidingMedian window(intensities, width);
    for (int x = 0; x < width; ++x) {
        const smooth::Span columns = smooth::windowAround(x, n, width);
        window.clear();
        smooth::Span rows{0, -1};  // the rows now in the window
        for (int y = 0; y < height; ++y) {
            const smooth::Span wanted = smooth::windowAround(y, n, height);
            while (rows.last < wanted.last) window.addRow(++rows.last, columns);
            while (rows.first < wanted.first) window.removeRow(rows.first++, columns);
            std::memcpy(target + (static_cast<std::size_t>(y) * width + x) * 3, source + window.medianPixel() * 3, 3);
        }
    }
}

}  // namespace

class MedianCore final : public virtual ModuleCore {
public:
    MedianCore() { declareText("filter_size", filterSize_, "3"); }

    int process(unsigned char* image, void* wide, unsigned char* spare, int width, int height, int) override {
        if (width < 1 || height <= 2) return 1;
        const std::size_t pixels = static_cast<std::size_t>(width) * height;
        auto* intensities = static_cast<std::uint16_t*>(wide);
        fillIntensities(image, intensities, pixels);
        std::memcpy(spare, image, pixels * 3);
        medianFilter(spare, intensities, image, width, height, smooth::windowSide(filterSize_));
        return 1;
    }

private:
    std::string filterSize_;
};

namespace {
constexpr const char* kInputs =
    "filter_size,int,,Filter Size,Options,The width and height of the window around each pixel (2 to 100)\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition MedianCoreDefinition = {
    "MedianCore", "Filters",
    "Replaces each pixel by the color of the neighboring pixel of median intensity.",
    "Median.php", kInputs, kOutputs, &createModule<MedianCore>};

}  // namespace oc::modules
