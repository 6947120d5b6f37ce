// Color_Banding: divides the intensities into a number of bands and paints each band with its own color.
//
// The chosen value (Intensity: the truncated mean of the three bytes; Red byte 2, Green byte 1,
// Blue byte 0) falls into band floor(v x bands / 256) of "bands" (clamped to 2 ... 64) equal bands.
// Band k is painted with the colour at level floor(k x 255 / (bands - 1)) of the Rainbow, Grayscale
// or Heat scale (see color_scales.h), or alternately black (even bands) and white (odd bands). List
// values outside their options leave the image unchanged.
#include <algorithm>
#include <array>

#include "core/module_definition.h"
#include "modules/color/color_scales.h"
#include "modules/definitions.h"
#include "modules/threshold/thresholding.h"
#include "vars/value_text.h"

namespace oc::modules {

namespace {

constexpr int kAlternating = 3;

color::PixelColor bandColor(int palette, int band, int bands) {
    if (palette == kAlternating) return band % 2 == 0 ? color::PixelColor{0, 0, 0} : color::PixelColor{255, 255, 255};
    constexpr color::Scale kScales[] = {color::Scale::kRainbow, color::Scale::kGray, color::Scale::kHeat};
    return color::colorOnScale(kScales[palette], band * 255 / (bands - 1));
}

}  // namespace

class ColorBandingCore final : public virtual ModuleCore {
public:
    ColorBandingCore() {
        declareText("bands", bands_, "8");
        declareInt("palette", palette_, 0);
        declareInt("channel", channel_, 0);
    }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        if (width < 1 || height < 1 || palette_ < 0 || palette_ > kAlternating || channel_ < 0 || channel_ > 3) return 1;
        const int bands = std::clamp(resolveInteger(bands_.c_str()), 2, 64);
        std::array<color::PixelColor, 256> table;
        for (int v = 0; v < 256; ++v) table[v] = bandColor(palette_, v * bands / 256, bands);
        const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
        const int byte = 3 - channel_;  // Red is byte 2, Blue byte 0
        color::paintLevels(image, bytes, table, [&](const unsigned char* p) -> int {
            return channel_ == 0 ? threshold::grayOf(p) : p[byte];
        });
        return 1;
    }

private:
    std::string bands_;
    int palette_ = 0;
    int channel_ = 0;
};

namespace {
constexpr const char* kInputs =
    "bands,int,2;64,Bands,Options,The number of intensity bands\n"
    "palette,list,0:Rainbow;1:Grayscale;2:Heat;3:Alternating,Palette,Options,The colors given to the bands\n"
    "channel,list,0:Intensity;1:Red;2:Green;3:Blue,Channel,Options,The pixel value that is divided into bands\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ColorBandingCoreDefinition = {
    "ColorBandingCore", "Colors",
    "Divides the intensities into a number of bands and paints each band with its own color.",
    "Color_Banding.php", kInputs, kOutputs, &createModule<ColorBandingCore>};

}  // namespace oc::modules
