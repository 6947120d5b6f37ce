// Adaptive_Threshold: keeps the pixels brighter than the mean of a window around them.
// The channel choice is listed under "channel_type", the name the module reads, so that setting
// the listed parameter takes effect.
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/threshold/thresholding.h"
#include "vars/value_text.h"

namespace oc::modules {

namespace {

enum ChannelType : int { kColor = 0, kGrayscale = 1, kGreen = 2 };

using threshold::kLevelRange;
constexpr IntRange kMeanOffsetRange{-100, 100};

// The window of one coordinate: floor(n / 2) before, n - floor(n / 2) - 1 after, cut at the edges.
struct Span {
    int first, last;
};

std::vector<Span> windowSpans(int size, int n) {
    std::vector<Span> spans(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) spans[i] = {std::max(i - n / 2, 0), std::min(i + n - n / 2 - 1, size - 1)};
    return spans;
}

}  // namespace

class AdaptiveThresholdCore final : public virtual ModuleCore {
public:
    AdaptiveThresholdCore() {
        declareText("filter_size", filterSize_, "3");
        declareText("mean_offset", meanOffset_, "0");
        declareText("min_threshold", minThreshold_, "0");
        declareText("max_threshold", maxThreshold_, "255");
        declareInt("result_type", resultType_, 0);
        declareInt("channel_type", channelType_, kGrayscale);
    }

    int process(unsigned char* image, void* wide, unsigned char* spare, int width, int height, int) override {
        if (width < 1 || height < 1) return 1;
        const Limits limits{kMeanOffsetRange.clamp(resolveInteger(meanOffset_.c_str())),
                            kLevelRange.clamp(resolveInteger(minThreshold_.c_str())),
                            kLevelRange.clamp(resolveInteger(maxThreshold_.c_str()))};
        const std::size_t count = static_cast<std::size_t>(width) * height;
        const std::size_t bytes = count * 3;
        if (threshold::needsInputColors(resultType_)) std::memcpy(spare, image, bytes);
        const int channels = channelType_ == kColor ? 3 : 1;
        // The compared values go to the work buffer: the image is overwritten row by row while the
        // windows of later rows still reach back into it.
        auto* values = static_cast<unsigned char*>(wide);
        copyValues(image, count, values);
        // The window side, lowered below the image's sides; never below one pixel.
        int n = std::clamp(resolveInteger(filterSize_.c_str()), 2, 100);
        if (n >= height - 1) n = height - 1;
        if (n >= width - 1) n = width - 1;
        n = std::max(n, 1);
        const std::vector<Span> columns = windowSpans(width, n), rows = windowSpans(height, n);
        const std::size_t rowValues = static_cast<std::size_t>(width) * channels;
        columnSums_.assign(rowValues, 0);
        prefix_.resize(rowValues + channels);
        Span summed{0, -1};  // the rows now in the column sums
        for (int y = 0; y < height; ++y) {
            const Span r = rows[y];
            while (summed.last < r.last) addRow(values + rowValues * ++summed.last, rowValues, 1u);
            while (summed.first < r.first) addRow(values + rowValues * summed.first++, rowValues, ~0u);
            sumAlongRow(rowValues, channels);
            const Row row{values + rowValues * y, image + static_cast<std::size_t>(y) * width * 3, width,
                          r.last - r.first + 1, n};
            if (channels == 3) {
                drawRow<3>(row, columns.data(), limits);
            } else {
                drawRow<1>(row, columns.data(), limits);
            }
        }
        if (resultType_ != threshold::kWhiteMask) {
            threshold::applyResultType(resultType_, 128, image, image, spare, bytes, 0, 255);
        }
        return 1;
    }

private:
    struct Limits {
        int offset, minimum, maximum;
    };

    // Colour: the three bytes of every pixel; grayscale: floor((b0 + b1 + b2) / 3); green: byte 1.
    void copyValues(const unsigned char* image, std::size_t count, unsigned char* values) const {
        if (channelType_ == kColor) {
            std::memcpy(values, image, count * 3);
        } else if (channelType_ == kGreen) {
            for (std::size_t i = 0; i < count; ++i) values[i] = image[3 * i + 1];
        } else {
            threshold::grayValues(image, count, values);
        }
    }

    // Adds (sign 1) or subtracts (sign ~0, i.e. -1 modulo 2^32) one row of values to the column sums.
    void addRow(const unsigned char* row, std::size_t rowValues, std::uint32_t sign) {
        std::uint32_t* sums = columnSums_.data();
        for (std::size_t i = 0; i < rowValues; ++i) sums[i] += sign * row[i];
    }

    // prefix_ entry (x, c) holds the column sums of columns 0 ... x - 1 for channel c. Sums wrap
    // modulo 2^32; differences of window sums below 2^32 stay exact.
    void sumAlongRow(std::size_t rowValues, int channels) {
        std::uint32_t* prefix = prefix_.data();
        std::fill(prefix, prefix + channels, 0u);
        for (std::size_t i = 0; i < rowValues; ++i) prefix[i + channels] = prefix[i] + columnSums_[i];
    }

    // v > floor(sum / divisor) - offset, written without the division: sum < (v + offset) x divisor.
    // A window holds at most 100 x 100 values, so every term fits 32 bits.
    static bool isActive(int v, std::uint32_t sum, int divisor, const Limits& l) {
        return (v > l.maximum) | ((v >= l.minimum) & (static_cast<std::int32_t>(sum) < (v + l.offset) * divisor));
    }

    struct Row {
        const unsigned char* values;  // `channels` per pixel
        unsigned char* pixels;
        int width;
        int windowRows;     // rows in the windows of this row
        int windowColumns;  // columns in a window not cut at the sides
    };

    // Draws one row: a pixel is white when any of its values is active against its window. Windows
    // not cut at the sides (columns x0 ... x1 - 1) share one divisor, so for them the test of each
    // value v becomes one comparison of the window sum with a bound per value: sum < (v + offset) x
    // divisor, always true above the maximum and never below the minimum.
    template <int channels>
    void drawRow(const Row& row, const Span* columns, const Limits& limits) const {
        const int n = row.windowColumns;
        const int full = n * row.windowRows;
        std::array<std::int32_t, 256> bound;
        for (int v = 0; v < 256; ++v) {
            bound[v] = v > limits.maximum ? std::numeric_limits<std::int32_t>::max()
                       : v < limits.minimum ? std::numeric_limits<std::int32_t>::min()
                                            : (v + limits.offset) * full;
        }
        const int x0 = std::min(n / 2, row.width);
        const int x1 = std::max(x0, row.width - (n - n / 2 - 1));
        drawCutColumns<channels>(row, columns, limits, 0, x0);
        const std::uint32_t* after = prefix_.data() + static_cast<std::size_t>(x0 + n - n / 2) * channels;
        const std::uint32_t* before = prefix_.data() + static_cast<std::size_t>(x0 - n / 2) * channels;
        const unsigned char* value = row.values + static_cast<std::size_t>(x0) * channels;
        for (int x = x0; x < x1; ++x, after += channels, before += channels, value += channels) {
            bool active = false;
            for (int c = 0; c < channels; ++c) active |= static_cast<std::int32_t>(after[c] - before[c]) < bound[value[c]];
            paint(row, x, active);
        }
        drawCutColumns<channels>(row, columns, limits, x1, row.width);
    }

    template <int channels>
    void drawCutColumns(const Row& row, const Span* columns, const Limits& limits, int from, int to) const {
        for (int x = from; x < to; ++x) {
            const Span col = columns[x];
            const int divisor = (col.last - col.first + 1) * row.windowRows;
            const std::uint32_t* after = prefix_.data() + static_cast<std::size_t>(col.last + 1) * channels;
            const std::uint32_t* before = prefix_.data() + static_cast<std::size_t>(col.first) * channels;
            const unsigned char* value = row.values + static_cast<std::size_t>(x) * channels;
            bool active = false;
            for (int c = 0; c < channels; ++c) active |= isActive(value[c], after[c] - before[c], divisor, limits);
            paint(row, x, active);
        }
    }

    static void paint(const Row& row, int x, bool active) {
        const auto out = static_cast<unsigned char>(active ? 255 : 0);
        unsigned char* pixel = row.pixels + static_cast<std::size_t>(x) * 3;
        pixel[0] = out;
        pixel[1] = out;
        pixel[2] = out;
    }

    std::vector<std::uint32_t> columnSums_;  // per column and channel, over the rows of the current windows
    std::vector<std::uint32_t> prefix_;      // running sums of columnSums_ along the row
    std::string filterSize_, meanOffset_, minThreshold_, maxThreshold_;
    int resultType_ = 0;
    int channelType_ = kGrayscale;
};

namespace {
constexpr auto kInputs = catalogText(
    "filter_size,int,2;10000,Filter Size,Options,The side of the square window whose mean each pixel is compared with, at most 100\n"
    "mean_offset,int,", rangeOptions<kMeanOffsetRange>(), ",Mean Offset,Options,How far above the window mean a pixel must be to become foreground\n"
    "min_threshold,int,", rangeOptions<kLevelRange>(), ",Min Threshold,Options,Values below this never become foreground\n"
    "max_threshold,int,", rangeOptions<kLevelRange>(), ",Max Threshold,Options,Values above this always become foreground\n"
    "channel_type,list,0:color (slow);1:grayscale;2:green (fast),Channel,Options,Which values are compared\n",
    threshold::kResultTypeLine);
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition AdaptiveThresholdCoreDefinition = {
    "AdaptiveThresholdCore", "Thresholding",
    "Thresholds each pixel against the mean of a window around it, which copes with uneven lighting.",
    "Adaptive_Threshold.php", kInputs.c_str(), kOutputs, &createModule<AdaptiveThresholdCore>};

}  // namespace oc::modules
