// Median: replaces each pixel by the color of median intensity around it.
//
// Each pixel takes the whole colour of a pixel of its window (placed and cut at the image edges as
// box_filters.h says) whose intensity R + G + B (0 ... 765) is the median of the window's
// intensities: the first intensity at which the running count exceeds half the number of pixels
// the window holds (a window cut at the edges, or larger than the image, holds fewer than n x n);
// of the window's pixels with that intensity, the last one in row order.
//
// Windows of side 3 hold at most nine pixels: the image is worked in place a row at a time, the
// windows inside the image by a vector kernel (AVX2) or a sorting network over blocks of pixels,
// the outer pixels one at a time. Larger windows slide a histogram down each column (a few columns
// side by side).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/smooth/box_statistic_modules.h"
#include "modules/smooth/median_avx2.h"
#include "platform/cpu_features.h"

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
    SlidingMedian(const std::int16_t* intensities, int width) : intensities_(intensities), width_(width) {}

    void clear() {
        counts_.fill(0);
        total_ = 0;
        median_ = 0;
        below_ = 0;
    }

    // (The loops keep the median and the count below it in locals: the compiler cannot tell that
    // the histogram's writes leave them alone.)
    void addRow(int y, smooth::Span columns) {
        const std::size_t start = static_cast<std::size_t>(y) * width_;
        const int median = median_;
        int below = below_;
        for (std::size_t at = start + columns.first; at <= start + columns.last; ++at) {
            const int intensity = intensities_[at];
            ++counts_[intensity];
            last_[intensity] = at;
            below += intensity < median;
        }
        below_ = below;
        total_ += columns.count();
    }

    void removeRow(int y, smooth::Span columns) {
        const std::size_t start = static_cast<std::size_t>(y) * width_;
        const int median = median_;
        int below = below_;
        for (std::size_t at = start + columns.first; at <= start + columns.last; ++at) {
            const int intensity = intensities_[at];
            --counts_[intensity];
            below -= intensity < median;
        }
        below_ = below;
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
    const std::int16_t* intensities_;
    int width_;
    std::array<int, kLastIntensity + 1> counts_{};
    std::array<std::size_t, kLastIntensity + 1> last_{};
    int total_ = 0;
    int median_ = 0;  // the median of the last call, or where the search starts
    int below_ = 0;   // window pixels with an intensity below median_
};

void fillIntensities(const unsigned char* image, std::int16_t* intensities, std::size_t pixels) {
    std::size_t i = 0;
#if OCULANE_X86_KERNELS
    if (canUse(InstructionSet::kAvx2)) i = smooth::pixelIntensitiesAvx2(image, intensities, pixels);
#endif
    for (image += i * 3; i < pixels; ++i, image += 3) intensities[i] = static_cast<std::int16_t>(image[0] + image[1] + image[2]);
}

// ---- Windows of side 3 -------------------------------------------------------------------------

constexpr int kBlock = 64;
constexpr std::int16_t kBelowAll = -1;                  // below every intensity
constexpr std::int16_t kAboveAll = kLastIntensity + 1;  // above every intensity

// The median of nine values at each position of a block, and the last of the nine (in the order
// given) that equals it. The values go through a fixed network of 19 exchanges, each applied to
// the whole block at once so that the compiler turns it into vector minima and maxima.
class MediansOfNine {
public:
    // slots[k][i] is value k of position i (count <= kBlock). Afterwards last(i) is the last k
    // whose value is the median of position i.
    void run(const std::int16_t* const* slots, int count) {
        for (int k = 0; k < 9; ++k) load(values_[k], slots[k], count);
        for (const auto& pair : kNetwork) exchange(values_[pair[0]], values_[pair[1]]);
        std::fill(std::begin(last_), std::end(last_), std::int16_t{0});
        for (int k = 1; k < 9; ++k) {
            load(original_, slots[k], count);
            markEqual(original_, values_[4], static_cast<std::int16_t>(k), last_);
        }
    }

    int last(int i) const { return last_[i]; }

private:
    // Copies `count` values; a whole block with a copy of known size, which the compiler unrolls.
    static void load(std::int16_t* to, const std::int16_t* from, int count) {
        if (count == kBlock) {
            std::memcpy(to, from, sizeof(std::int16_t) * kBlock);
        } else {
            std::memcpy(to, from, sizeof(std::int16_t) * count);
        }
    }

    // Leaves the smaller value of each position in `low` and the larger in `high`. Whole blocks,
    // arrays that never overlap and plain comparisons let the compiler use vector instructions.
    static void exchange(std::int16_t* __restrict low, std::int16_t* __restrict high) {
        for (int i = 0; i < kBlock; ++i) {
            const std::int16_t a = low[i], b = high[i];
            low[i] = a < b ? a : b;
            high[i] = a < b ? b : a;
        }
    }

    // Sets marks[i] to k where values[i] equals medians[i].
    static void markEqual(const std::int16_t* __restrict values, const std::int16_t* __restrict medians, std::int16_t k,
                          std::int16_t* __restrict marks) {
        for (int i = 0; i < kBlock; ++i) marks[i] = values[i] == medians[i] ? k : marks[i];
    }

    static constexpr int kNetwork[19][2] = {{1, 2}, {4, 5}, {7, 8}, {0, 1}, {3, 4}, {6, 7}, {1, 2},
                                            {4, 5}, {7, 8}, {0, 3}, {5, 8}, {4, 7}, {3, 6}, {1, 4},
                                            {2, 5}, {4, 7}, {4, 2}, {6, 4}, {4, 2}};

    // Positions past `count` hold values of earlier blocks (or 0); their results are not used.
    std::int16_t values_[9][kBlock] = {};
    std::int16_t original_[kBlock] = {};
    std::int16_t last_[kBlock] = {};
};

std::int16_t medianOfThree(std::int16_t a, std::int16_t b, std::int16_t c) {
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// The rows of the image around the row being written, with their intensities: copies of the last
// three rows taken, in a ring, so that the results can go into the image in place.
class RowsOfImage {
public:
    RowsOfImage(const unsigned char* image, int width)
        : image_(image), width_(static_cast<std::size_t>(width)), pixels_(width_ * 3 * 3), intensities_(width_ * 3) {}

    // Copies row v of the image, before it is written, in place of row v - 3.
    void take(int v) {
        const std::size_t slot = static_cast<std::size_t>(v % 3);
        unsigned char* row = pixels_.data() + slot * width_ * 3;
        std::memcpy(row, image_ + static_cast<std::size_t>(v) * width_ * 3, width_ * 3);
        fillIntensities(row, intensities_.data() + slot * width_, width_);
    }

    const unsigned char* pixels(int v) const { return pixels_.data() + static_cast<std::size_t>(v % 3) * width_ * 3; }
    const std::int16_t* intensities(int v) const { return intensities_.data() + static_cast<std::size_t>(v % 3) * width_; }

private:
    const unsigned char* image_;
    std::size_t width_;
    std::vector<unsigned char> pixels_;
    std::vector<std::int16_t> intensities_;
};

// The window of side 3 around (x, y) as nine values: its pixels' intensities in row order, then,
// for a window cut at the image's edges with c pixels, 4 - floor(c / 2) values below every
// intensity and the rest above, which puts the window's median in the middle.
struct WindowOfNine {
    std::int16_t values[9];
    const unsigned char* colours[9];  // the colours of the first c values

    WindowOfNine(const RowsOfImage& image, int width, int height, int x, int y) {
        const smooth::Span rows = smooth::windowAround(y, 3, height), columns = smooth::windowAround(x, 3, width);
        int c = 0;
        for (int v = rows.first; v <= rows.last; ++v) {
            for (int u = columns.first; u <= columns.last; ++u, ++c) {
                values[c] = image.intensities(v)[u];
                colours[c] = image.pixels(v) + static_cast<std::size_t>(u) * 3;
            }
        }
        const int below = 4 - c / 2;
        for (int k = c; k < 9; ++k) values[k] = k - c < below ? kBelowAll : kAboveAll;
    }

    // The colour the window's median gives: that of the last pixel whose value is the middle of
    // the nine (the added values equal no intensity). The middle of nine values is the median of
    // the largest column minimum, the median of the column medians and the smallest column maximum.
    const unsigned char* medianColour() const {
        std::int16_t minima[3], medians[3], maxima[3];
        for (int c = 0; c < 3; ++c) {
            minima[c] = std::min({values[c], values[3 + c], values[6 + c]});
            maxima[c] = std::max({values[c], values[3 + c], values[6 + c]});
            medians[c] = medianOfThree(values[c], values[3 + c], values[6 + c]);
        }
        const std::int16_t median = medianOfThree(std::max({minima[0], minima[1], minima[2]}),
                                                  medianOfThree(medians[0], medians[1], medians[2]),
                                                  std::min({maxima[0], maxima[1], maxima[2]}));
        int k = 8;
        while (values[k] != median) --k;
        return colours[k];
    }
};

// Side 3, in place, a row at a time from the ring of rows: the pixels whose windows lie inside the
// image go through the vector kernel where the processor has it and through the network a block
// of a row at a time otherwise; the image's outer pixels (and rows too short for the kernel) one
// at a time.
void medianFilterOfThree(unsigned char* image, int width, int height) {
    RowsOfImage rows(image, width);
    MediansOfNine medians;
    const auto onePixel = [&](int x, int y) {
        const WindowOfNine window(rows, width, height, x, y);
        std::memcpy(image + (static_cast<std::size_t>(y) * width + x) * 3, window.medianColour(), 3);
    };
#if OCULANE_X86_KERNELS
    const bool vector = canUse(InstructionSet::kAvx2);
    std::vector<std::int16_t> sortedColumns(vector ? static_cast<std::size_t>(width) * 3 : 0);
#endif
    rows.take(0);
    for (int y = 0; y < height; ++y) {
        if (y + 1 < height) rows.take(y + 1);
        unsigned char* out = image + static_cast<std::size_t>(y) * width * 3;
        const bool outerRow = y == 0 || y == height - 1;
        onePixel(0, y);
        if (width > 1) onePixel(width - 1, y);
#if OCULANE_X86_KERNELS
        if (vector && !outerRow) {
            const smooth::RowsOfThree around{{rows.pixels(y - 1), rows.pixels(y), rows.pixels(y + 1)},
                                             {rows.intensities(y - 1), rows.intensities(y), rows.intensities(y + 1)}};
            const std::size_t done = smooth::mediansOfThreeAvx2(around, sortedColumns.data(), out, width);
            for (int x = 1 + static_cast<int>(done); x < width - 1; ++x) onePixel(x, y);
            continue;
        }
#endif
        for (int x = 1; x < width - 1; x += kBlock) {
            const int count = std::min(kBlock, width - 1 - x);
            if (outerRow) {
                for (int i = 0; i < count; ++i) onePixel(x + i, y);
                continue;
            }
            const std::int16_t* slots[9];
            for (int k = 0; k < 9; ++k) slots[k] = rows.intensities(y - 1 + k / 3) + x - 1 + k % 3;
            medians.run(slots, count);
            for (int i = 0; i < count; ++i) {
                const int k = medians.last(i);
                std::memcpy(out + (x + i) * 3, rows.pixels(y - 1 + k / 3) + (x + i - 1 + k % 3) * 3, 3);
            }
        }
    }
}

// ---- Larger windows ------------------------------------------------------------------------------

// Columns of output that slide down together, so that each step writes neighbouring pixels.
constexpr int kColumnsTogether = 8;

// Writes the median colours of `source` into `target` (distinct), a few columns at a time.
void medianFilter(const unsigned char* source, const std::int16_t* intensities, unsigned char* target, int width,
                  int height, int n) {
    std::vector<SlidingMedian> windows(kColumnsTogether, SlidingMedian(intensities, width));
    for (int x0 = 0; x0 < width; x0 += kColumnsTogether) {
        const int together = std::min(kColumnsTogether, width - x0);
        for (int j = 0; j < together; ++j) windows[j].clear();
        smooth::Span rows{0, -1};  // the rows now in the windows
        for (int y = 0; y < height; ++y) {
            const smooth::Span wanted = smooth::windowAround(y, n, height);
            unsigned char* out = target + (static_cast<std::size_t>(y) * width + x0) * 3;
            for (int j = 0; j < together; ++j, out += 3) {
                const smooth::Span columns = smooth::windowAround(x0 + j, n, width);
                for (int v = rows.last + 1; v <= wanted.last; ++v) windows[j].addRow(v, columns);
                for (int v = rows.first; v < wanted.first; ++v) windows[j].removeRow(v, columns);
                std::memcpy(out, source + windows[j].medianPixel() * 3, 3);
            }
            rows = wanted;
        }
    }
}

}  // namespace

class MedianCore final : public virtual ModuleCore {
public:
    MedianCore() { declareText("filter_size", filterSize_, "3"); }

    int process(unsigned char* image, void* wide, unsigned char* spare, int width, int height, int) override {
        if (width < 1 || height <= 2) return 1;
        const int n = smooth::windowSide(filterSize_);
        if (n == 3) {
            medianFilterOfThree(image, width, height);
            return 1;
        }
        const std::size_t pixels = static_cast<std::size_t>(width) * height;
        auto* intensities = static_cast<std::int16_t*>(wide);
        fillIntensities(image, intensities, pixels);
        std::memcpy(spare, image, pixels * 3);
        medianFilter(spare, intensities, image, width, height, n);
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
