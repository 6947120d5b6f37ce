// Threshold: turns the image into a black-and-white mask between two intensity or saturation bounds.
#include <cstring>
#include <memory>

#include "core/module_definition.h"
#include "modules/blob/labeling.h"
#include "modules/definitions.h"
#include "modules/threshold/thresholding.h"
#include "vars/value_text.h"

namespace oc::modules {

namespace {

using threshold::intensityOf;
using threshold::kLevelRange;
using threshold::PixelClass;
using threshold::saturationOf;

}  // namespace

// Thresholds each pixel's intensity or saturation against a band; with hysteresis, pixels in a
// widened band survive only when they connect to pixels in the strict band.
class ThresholdCore final : public virtual ModuleCore {
public:
    ThresholdCore() {
        declareText("start", start_, "0");
        declareText("end", end_, "255");
        declareText("hysteresis", hysteresis_, "0");
        declareInt("channel", channel_, 0);
        declareInt("result_type", resultType_, 0);
    }

    // Frees the link table; the next run with hysteresis allocates it again.
    void release() override { links_.reset(); }

    int process(unsigned char* image, void* wide, unsigned char* spare, int width, int height, int) override {
        if (width < 1 || height < 1) return 1;
        const int start = kLevelRange.clamp(resolveInteger(start_.c_str()));
        const int end = kLevelRange.clamp(resolveInteger(end_.c_str()));
        const int hysteresis = kLevelRange.clamp(resolveInteger(hysteresis_.c_str()));
        const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
        if (threshold::needsInputColors(resultType_)) std::memcpy(spare, image, bytes);
        // Intensity is the sum of three bytes, so its bounds are tripled: start 100 and end 200
        // compare sums 300 ... 600.
        const int scale = channel_ == 1 ? 1 : 3;
        // Zero hysteresis needs no linking, so neither the link table nor the border step is used.
        if (hysteresis == 0) {
            // The band's mask is presented as the result type in the same pass.
            const auto value = channel_ == 1 ? threshold::BandValue::kSaturation : threshold::BandValue::kIntensity;
            threshold::drawBand(resultType_, image, spare, bytes, start * scale, end * scale, value);
            return 1;
        }
        if (!links_) links_ = std::make_unique<std::uint16_t[]>(threshold::kLinkLabels);
        // A false result from this step ends the run with the image as it stands.
        if (!blob::clearImageBorder(1, 1, width, height, image)) return 1;
        // The weak band widens the strong one on both sides: with hysteresis 10, the band above
        // becomes 270 ... 630 for weak pixels.
        const Band band{start * scale, end * scale, (start - hysteresis) * scale, (end + hysteresis) * scale};
        drawWithHysteresis(image, wide, width, height, band);
        if (resultType_ != threshold::kWhiteMask) {
            threshold::applyResultType(resultType_, 128, image, image, spare, bytes, 0, 255);
        }
        return 1;
    }

private:
    struct Band {
        int low, high, weakLow, weakHigh;
    };

    // Returns the unscaled value, which compares directly with the already scaled bounds of Band.
    int valueOf(const unsigned char* p) const { return channel_ == 1 ? saturationOf(p) : intensityOf(p); }

    // The work buffer holds the pixel classes followed by the positions of the weak pixels.
    void drawWithHysteresis(unsigned char* image, void* wide, int width, int height, const Band& band) {
        const std::size_t count = static_cast<std::size_t>(width) * height;
        auto* classes = static_cast<PixelClass*>(wide);
        // Rounded up to a multiple of 4 so that the weak positions are 4-byte aligned; with 6-byte
        // classes, 5 pixels take 30 bytes, padded to 32.
        const std::size_t classBytes = (count * sizeof(PixelClass) + 3) / 4 * 4;
        auto* weak = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(wide) + classBytes);
        std::size_t weakCount = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * width + x;
                const int v = valueOf(image + 3 * i);
                // Weak pixels are kept off the border because linkWeakPixels reads the left and
                // upper neighbours of each one without bounds checks.
                const bool inside = x > 0 && y > 0 && x < width - 1 && y < height - 1;
                // The strict band is tested first, and strong pixels may lie on the border.
                if (v >= band.low && v <= band.high) {
                    classes[i] = {1, threshold::kStrongLabel, 0};
                } else if (inside && v >= band.weakLow && v <= band.weakHigh) {
                    classes[i] = {2, threshold::kNoLink, 0};
                    weak[weakCount++] = static_cast<std::uint32_t>(i);
                } else {
                    classes[i] = {0, threshold::kNoLink, 0};
                }
            }
        }
        threshold::linkWeakPixels(classes, weak, weakCount, width, links_.get(), threshold::kLinkLabels);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint16_t label = classes[i].label;
            // Strong pixels carry label 1, which links to itself, so they are always kept; a weak
            // pixel is kept when its set's root is 1, and a rejected pixel never is.
            const bool kept = label != threshold::kNoLink && links_[label] == threshold::kStrongLabel;
            std::memset(image + 3 * i, kept ? 255 : 0, 3);
        }
    }

    std::string start_, end_, hysteresis_;
    int channel_ = 0;
    int resultType_ = 0;
    std::unique_ptr<std::uint16_t[]> links_;  // label links, allocated on the first run with hysteresis
};

namespace {
// The catalog lines of this module's own settings, followed by the result-type line shared by
// every thresholding module.
constexpr auto kInputs = catalogText(
    "start,int,,Start,Histogram,The lower threshold bound below which pixels are removed\n"
    "end,int,,End,Histogram,The upper threshold bound above which pixels are removed\n"
    "hysteresis,int,", rangeOptions<kLevelRange>(), ",Hysteresis,Options,The allowed hysteresis (touching) value\n"
    "channel,list,0:Intensity;1:Saturation,Histogram,Select if you want to threshold the image using intensity or saturation amounts\n",
    threshold::kResultTypeLine);
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ThresholdCoreDefinition = {
    "ThresholdCore", "Thresholding",
    "Thresholds an image by removing values above and below the specified pixel intensities.",
    "Threshold.php", kInputs.c_str(), kOutputs, &createModule<ThresholdCore>};

}  // namespace oc::modules
