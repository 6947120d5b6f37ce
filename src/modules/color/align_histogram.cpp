// Align_Histogram: shifts each color channel so that its histogram lines up with a reference image or with the other channels.
//
// Every channel's histogram gets an alignment point, measured after leaving out the darkest and
// the brightest "clip_percent" percent of its values (floor(n x clip / 100) values at each end):
// Mean, the truncated mean; Median, the lowest level at or below which at least (n + 1) / 2 of the
// values lie; Peak, the most frequent level (the lowest of ties). Each chosen channel (Red byte 2,
// Green byte 1, Blue byte 0) is then shifted, clamped to 0 ... 255, so that its point lands on
// the target: the same channel's point in the stored image "reference" (of any size), or, when
// "reference" is empty, the truncated mean of the three channels' points of the image itself. A
// reference name with no stored image, or a list value outside its options, leaves the image
// unchanged.
#include <algorithm>
#include <array>
#include <cstdint>

#include "core/marked_images.h"
#include "core/module_definition.h"
#include "modules/definitions.h"
#include "vars/value_text.h"

namespace oc::modules {

namespace {

enum Method { kMean = 0, kMedian = 1, kPeak = 2 };

using Histogram = std::array<std::uint64_t, 256>;

std::array<Histogram, 3> histogramsOf(const unsigned char* pixels, std::size_t bytes) {
    std::array<Histogram, 3> counts{};
    for (std::size_t i = 0; i < bytes; i += 3) {
        for (int k = 0; k < 3; ++k) ++counts[k][pixels[i + k]];
    }
    return counts;
}

// Takes `cut` values away from each end of the histogram.
void clipEnds(Histogram& counts, std::uint64_t cut) {
    for (std::uint64_t left = cut, level = 0; left > 0 && level < 256; ++level) {
        const std::uint64_t taken = std::min(left, counts[level]);
        counts[level] -= taken;
        left -= taken;
    }
    for (std::uint64_t left = cut, level = 256; left > 0 && level > 0; --level) {
        const std::uint64_t taken = std::min(left, counts[level - 1]);
        counts[level - 1] -= taken;
        left -= taken;
    }
}

int pointOf(const Histogram& counts, int method) {
    std::uint64_t n = 0, sum = 0;
    for (int level = 0; level < 256; ++level) {
        n += counts[level];
        sum += counts[level] * static_cast<std::uint64_t>(level);
    }
    if (n == 0) return 0;
    if (method == kMean) return static_cast<int>(sum / n);
    if (method == kPeak) return static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    std::uint64_t seen = 0;
    int level = 0;
    while ((seen += counts[level]) < (n + 1) / 2) ++level;
    return level;
}

// The alignment points of the three channels of an image.
std::array<int, 3> pointsOf(const unsigned char* pixels, std::size_t bytes, int method, double clipPercent) {
    std::array<Histogram, 3> counts = histogramsOf(pixels, bytes);
    const auto cut = static_cast<std::uint64_t>(static_cast<double>(bytes / 3) * clipPercent / 100);
    std::array<int, 3> points{};
    for (int k = 0; k < 3; ++k) {
        clipEnds(counts[k], cut);
        points[k] = pointOf(counts[k], method);
    }
    return points;
}

}  // namespace

class AlignHistogramCore final : public virtual ModuleCore {
public:
    AlignHistogramCore() {
        declareText("reference", reference_, "");
        declareInt("channels", channels_, 7);
        declareInt("method", method_, kMean);
        declareText("clip_percent", clipPercent_, "0.0");
    }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        if (width < 1 || height < 1 || channels_ < 1 || channels_ > 7 || method_ < kMean || method_ > kPeak) return 1;
        const double clip = std::clamp(static_cast<double>(resolveFloat(clipPercent_.c_str())), 0.0, 10.0);
        const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
        const std::array<int, 3> own = pointsOf(image, bytes, method_, clip);
        std::array<int, 3> target;
        if (reference_.empty()) {
            target.fill((own[0] + own[1] + own[2]) / 3);
        } else {
            const StoredImage stored = markedImageStore().find(reference_.c_str());
            if (!stored.pixels) return 1;
            target = pointsOf(stored.pixels, static_cast<std::size_t>(stored.width) * stored.height * 3, method_, clip);
        }
        const bool chosen[3] = {(channels_ & 4) != 0, (channels_ & 2) != 0, (channels_ & 1) != 0};
        unsigned char shifted[3][256];
        for (int k = 0; k < 3; ++k) {
            const int offset = chosen[k] ? target[k] - own[k] : 0;
            for (int v = 0; v < 256; ++v) shifted[k][v] = static_cast<unsigned char>(std::clamp(v + offset, 0, 255));
        }
        for (std::size_t i = 0; i < bytes; i += 3) {
            for (int k = 0; k < 3; ++k) image[i + k] = shifted[k][image[i + k]];
        }
        return 1;
    }

private:
    std::string reference_;
    int channels_ = 7;
    int method_ = kMean;
    std::string clipPercent_;
};

namespace {
constexpr const char* kInputs =
    "reference,text,,Reference Image,Options,The stored image whose histogram is matched; when empty the channels are aligned with each other\n"
    "channels,mask,1:Red;2:Green;4:Blue,Channels,Options,The color channels that are shifted\n"
    "method,list,0:Mean;1:Median;2:Peak,Alignment Point,Options,Which point of each histogram is lined up\n"
    "clip_percent,float,0.0;10.0,Clip Percent,Options,The percentage of darkest and brightest pixels ignored when measuring the histograms\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition AlignHistogramCoreDefinition = {
    "AlignHistogramCore", "Colors",
    "Shifts each color channel so that its histogram lines up with a reference image or with the other channels.",
    "Align_Histogram.php", kInputs, kOutputs, &createModule<AlignHistogramCore>};

}  // namespace oc::modules
