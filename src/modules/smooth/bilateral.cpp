// Bilateral: smooths the image while keeping edges by averaging only similar values.
//
// Per byte, each value becomes the mean of the values of its window that differ from it by at
// most "similarity_threshold" (1 ... 255); the value itself always counts. The window has side
// "filter_size" (3 ... 1000) and is placed and cut at the image edges as box_filters.h says, so
// border pixels average over the part of their window inside the image. The mean is rounded down.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <numeric>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/smooth/box_filters.h"
#include "vars/value_text.h"

namespace oc::modules {

namespace {

constexpr IntRange kBilateralSideRange{3, 1000};
constexpr IntRange kSimilarityRange{1, 255};

constexpr int kBinsPerGroup = 16;

// Per byte, a 256-bin histogram of a window sliding along one row of output, with the sums of
// each group of 16 bins beside it so that a range of bins is summed from at most 16 groups and
// 30 bins. Each bin holds the number of its values in its upper 32 bits and their sum in its
// lower 32 bits (a window of at most 1000 x 1000 values of 255 stays below 2^32), so that one sum
// over a range gives both the count and the total of the values in it.
class SlidingValueHistograms {
public:
    SlidingValueHistograms(const unsigned char* image, int width) : image_(image), width_(width) {}

    void clear() {
        for (auto& bins : bins_) bins.fill(0);
        for (auto& groups : groups_) groups.fill(0);
    }

    void addColumn(int x, smooth::Span rows) { changeColumn(x, rows, +1); }
    void removeColumn(int x, smooth::Span rows) { changeColumn(x, rows, -1); }

    // The mean of the values of byte `byte` that lie within `threshold` of `value`, rounded down.
    unsigned char similarMean(int byte, int value, int threshold) const {
        const std::uint64_t both = rangeSum(byte, std::max(value - threshold, 0), std::min(value + threshold, 255));
        return static_cast<unsigned char>((both & 0xFFFFFFFFu) / (both >> 32));
    }

private:
    // The entries of bins low ... high (both included) of byte `byte`, summed.
    std::uint64_t rangeSum(int byte, int low, int high) const {
        const auto& bins = bins_[byte];
        const int firstGroup = low / kBinsPerGroup, lastGroup = high / kBinsPerGroup;
        if (firstGroup == lastGroup) return std::accumulate(bins.begin() + low, bins.begin() + high + 1, std::uint64_t{0});
        const auto& groups = groups_[byte];
        std::uint64_t sum = std::accumulate(bins.begin() + low, bins.begin() + (firstGroup + 1) * kBinsPerGroup, std::uint64_t{0});
        sum = std::accumulate(groups.begin() + firstGroup + 1, groups.begin() + lastGroup, sum);
        return std::accumulate(bins.begin() + lastGroup * kBinsPerGroup, bins.begin() + high + 1, sum);
    }

    void changeColumn(int x, smooth::Span rows, int sign) {
        const std::uint64_t one = std::uint64_t{1} << 32;
        for (int y = rows.first; y <= rows.last; ++y) {
            const unsigned char* pixel = image_ + (static_cast<std::size_t>(y) * width_ + x) * 3;
            for (int byte = 0; byte < 3; ++byte) {
                const std::uint64_t entry = one | pixel[byte];
                const std::uint64_t change = sign > 0 ? entry : -entry;
                bins_[byte][pixel[byte]] += change;
                groups_[byte][pixel[byte] / kBinsPerGroup] += change;
            }
        }
    }

    const unsigned char* image_;
    int width_;
    std::array<std::array<std::uint64_t, 256>, 3> bins_{};
    std::array<std::array<std::uint64_t, 256 / kBinsPerGroup>, 3> groups_{};
};

// Writes the similar-value means of `source` into `target` (distinct), one row at a time.
void bilateralFilter(const unsigned char* source, unsigned char* target, int width, int height, int n,
                     int threshold) {
    SlidingValueHistograms window(source, width);
    for (int y = 0; y < height; ++y) {
        const smooth::Span rows = smooth::windowAround(y, n, height);
        window.clear();
        smooth::Span columns{0, -1};  // the columns now in the window
        for (int x = 0; x < width; ++x) {
            const smooth::Span wanted = smooth::windowAround(x, n, width);
            while (columns.last < wanted.last) window.addColumn(++columns.last, rows);
            while (columns.first < wanted.first) window.removeColumn(columns.first++, rows);
            const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
            for (int byte = 0; byte < 3; ++byte) target[at + byte] = window.similarMean(byte, source[at + byte], threshold);
        }
    }
}

}  // namespace

class BilateralCore final : public virtual ModuleCore {
public:
    BilateralCore() {
        declareText("filter_size", filterSize_, "3");
        declareText("similarity_threshold", similarityThreshold_, "60");
    }

    int process(unsigned char* image, void*, unsigned char* spare, int width, int height, int) override {
        if (width < 1 || height < 1) return 1;
        const int n = kBilateralSideRange.clamp(resolveInteger(filterSize_.c_str()));
        const int threshold = kSimilarityRange.clamp(resolveInteger(similarityThreshold_.c_str()));
        std::memcpy(spare, image, static_cast<std::size_t>(width) * height * 3);
        bilateralFilter(spare, image, width, height, n, threshold);
        return 1;
    }

private:
    std::string filterSize_;
    std::string similarityThreshold_;
};

namespace {
constexpr const char* kInputs =
    "filter_size,int,0;10000,Filter Size,Options,The width and height of the window around each pixel (3 to 1000)\n"
    "similarity_threshold,int,0;255,Similarity Threshold,Options,Only window values within this distance of the pixel's own value are averaged\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition BilateralCoreDefinition = {
    "BilateralCore", "Filters",
    "Smooths the image while keeping edges by averaging only the neighboring values similar to each pixel.",
    "Bilateral.php", kInputs, kOutputs, &createModule<BilateralCore>};

}  // namespace oc::modules
