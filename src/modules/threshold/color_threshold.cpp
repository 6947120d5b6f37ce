// Color_Threshold: keeps the pixels whose red, green and blue values lie within three bands.
#include <cstring>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/threshold/thresholding.h"
#include "vars/value_text.h"

namespace oc::modules {

// Builds a 0/255 mask in place from per-channel bands, then turns it into the chosen result; any
// colours that result needs are copied to the spare buffer first.
class ColorThresholdCore final : public virtual ModuleCore {
public:
    ColorThresholdCore() {
        // Bands are stored in the pixel's byte order, so red goes to index 2 and blue to index 0.
        declareText("red_start", bands_[2].start, "0");
        declareText("red_end", bands_[2].end, "255");
        declareText("green_start", bands_[1].start, "0");
        declareText("green_end", bands_[1].end, "255");
        declareText("blue_start", bands_[0].start, "0");
        declareText("blue_end", bands_[0].end, "255");
        declareInt("result_type", resultType_, threshold::kForeMasked);
    }

    int process(unsigned char* image, void*, unsigned char* spare, int width, int height, int) override {
        // An empty image is left untouched and still returns 1, as a finished run does.
        if (width < 1 || height < 1) return 1;
        int low[3], high[3];
        for (int c = 0; c < 3; ++c) {
            // Bounds are read and clamped on every run; a start above its end leaves no value
            // inside, so every pixel becomes background.
            low[c] = threshold::kLevelRange.clamp(resolveInteger(bands_[c].start.c_str()));
            high[c] = threshold::kLevelRange.clamp(resolveInteger(bands_[c].end.c_str()));
        }
        const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
        // The copy must come before the loop, because the loop overwrites the image with the mask.
        if (threshold::needsInputColors(resultType_)) std::memcpy(spare, image, bytes);
        for (std::size_t i = 0; i < bytes; i += 3) {
            unsigned char* p = image + i;
            bool inside = true;
            // A pixel is kept only when all three bytes lie in their bands. Example: with red 100
            // ... 200 and the other bands full, bytes (10, 50, 150) are inside, while (10, 50, 90)
            // fail on red.
            for (int c = 0; c < 3; ++c) inside = inside && p[c] >= low[c] && p[c] <= high[c];
            std::memset(p, inside ? 255 : 0, 3);
        }
        // A white mask is already the finished result; other result types read the 0/255 mask at
        // level 128.
        if (resultType_ != threshold::kWhiteMask) {
            threshold::applyResultType(resultType_, 128, image, image, spare, bytes, 0, 255);
        }
        return 1;
    }

private:
    struct Band {
        std::string start, end;
    };
    Band bands_[3];  // indexed by pixel byte: blue, green, red
    int resultType_ = threshold::kForeMasked;
};

namespace {
constexpr auto kLevels = rangeOptions<threshold::kLevelRange>();
constexpr auto kInputs = catalogText(
    "red_start,int,", kLevels, ",Red Start,Red,The lowest red value a pixel may have to be kept\n"
    "red_end,int,", kLevels, ",Red End,Red,The highest red value a pixel may have to be kept\n"
    "green_start,int,", kLevels, ",Green Start,Green,The lowest green value a pixel may have to be kept\n"
    "green_end,int,", kLevels, ",Green End,Green,The highest green value a pixel may have to be kept\n"
    "blue_start,int,", kLevels, ",Blue Start,Blue,The lowest blue value a pixel may have to be kept\n"
    "blue_end,int,", kLevels, ",Blue End,Blue,The highest blue value a pixel may have to be kept\n",
    threshold::kResultTypeLine);
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ColorThresholdCoreDefinition = {
    "ColorThresholdCore", "Thresholding",
    "Thresholds an image by keeping the pixels whose red, green and blue values lie within the given bands.",
    "Color_Threshold.php", kInputs.c_str(), kOutputs, &createModule<ColorThresholdCore>};

}  // namespace oc::modules
