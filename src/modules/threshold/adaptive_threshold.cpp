// Adaptive_Threshold: keeps the pixels brighter than the mean of a window around them.
// The channel choice is listed under "channel_type", the name the module reads, so that setting
// the listed parameter takes effect.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/threshold/thresholding.h"
#include "vars/value_text.h"

namespace oc::modules {

namespace {

enum ChannelType : int { kColor = 0, kGrayscale = 1, kGreen = 2 };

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
        const Limits limits{std::clamp(resolveInteger(meanOffset_.c_str()), -100, 100),
                            std::clamp(resolveInteger(minThreshold_.c_str()), 0, 255),
                            std::clamp(resolveInteger(maxThreshold_.c_str()), 0, 255)};
        const std::size_t count = static_cast<std::size_t>(width) * height;
        const std::size_t bytes = count * 3;
        if (threshold::needsInputColours(resultType_)) std::memcpy(spare, image, bytes);
        if (channelType_ != kColor && channelType_ != kGreen) {
            for (std::size_t i = 0; i < bytes; i += 3) image[i + 1] = threshold::grayOf(image + i);
        }
        const bool color = channelType_ == kColor;
        auto* integrals = static_cast<std::uint32_t*>(wide);
        const int channels = color ? 3 : 1;
        for (int c = 0; c < channels; ++c) {
            threshold::buildIntegral(image + (color ? c : 1), 3, width, height, integrals + c * count);
        }
        // The window side, lowered below the image's sides; never below one pixel.
        int n = std::clamp(resolveInteger(filterSize_.c_str()), 2, 100);
        if (n >= height - 1) n = height - 1;
        if (n >= width - 1) n = width - 1;
        n = std::max(n, 1);
        const std::vector<Span> columns = windowSpans(width, n), rows = windowSpans(height, n);
        for (int y = 0; y < height; ++y) {
            const Span r = rows[y];
            for (int x = 0; x < width; ++x) {
                const Span col = columns[x];
                const int divisor = (col.last - col.first + 1) * (r.last - r.first + 1);
                unsigned char* pixel = image + (static_cast<std::size_t>(y) * width + x) * 3;
                bool active = false;
                for (int c = 0; c < channels && !active; ++c) {
                    const std::uint32_t sum =
                        threshold::windowSum(integrals + c * count, width, col.first, r.first, col.last, r.last);
                    active = isActive(pixel[color ? c : 1], sum, divisor, limits);
                }
                std::memset(pixel, active ? 255 : 0, 3);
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

    // v > floor(sum / divisor) - offset, written without the division: sum < (v + offset) x divisor.
    static bool isActive(int v, std::uint32_t sum, int divisor, const Limits& l) {
        return v > l.maximum ||
               (v >= l.minimum && static_cast<std::int64_t>(sum) < static_cast<std::int64_t>(v + l.offset) * divisor);
    }

    std::string filterSize_, meanOffset_, minThreshold_, maxThreshold_;
    int resultType_ = 0;
    int channelType_ = kGrayscale;
};

namespace {
constexpr const char* kInputs =
    "filter_size,int,2;10000,Filter Size,Options,The side of the square window whose mean each pixel is compared with, at most 100\n"
    "mean_offset,int,-100;100,Mean Offset,Options,How far above the window mean a pixel must be to become foreground\n"
    "min_threshold,int,0;255,Min Threshold,Options,Values below this never become foreground\n"
    "max_threshold,int,0;255,Max Threshold,Options,Values above this always become foreground\n"
    "channel_type,list,0:color (slow);1:grayscale;2:green (fast),Channel,Options,Which values are compared\n"
    "result_type,list,0:White Mask;1:Black Mask;2:Fore Masked;3:Back Masked,Result Type,Results,How the results of the thresholding should be presented\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition AdaptiveThresholdCoreDefinition = {
    "AdaptiveThresholdCore", "Thresholding",
    "Thresholds each pixel against the mean of a window around it, which copes with uneven lighting.",
    "Adaptive_Threshold.php", kInputs, kOutputs, &createModule<AdaptiveThresholdCore>};

}  // namespace oc::modules
