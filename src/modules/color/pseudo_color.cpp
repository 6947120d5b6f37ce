// Pseudo_Color: maps gray intensities to a color scale so that small differences become visible.
//
// A pixel's level is the truncated mean of its three bytes; it is painted with the colour of that
// level on the chosen scale (see color_scales.h), or on the custom scale that runs linearly from
// "start_color" (level 0) to "end_color" (level 255); colour texts that name no colour count as
// black and white. "reverse" reads the scale from its other end. A palette outside the list leaves
// the image unchanged.
#include <array>

#include "core/module_definition.h"
#include "core/parameters.h"
#include "modules/color/color_scales.h"
#include "modules/definitions.h"
#include "modules/threshold/thresholding.h"

namespace oc::modules {

namespace {

constexpr int kCustom = 4;

color::ScaleKey keyOf(int level, const Color& color, const Color& fallback) {
    const Color& c = color.valid ? color : fallback;
    return {level, c.red, c.green, c.blue};
}

}  // namespace

class PseudoColorCore final : public virtual ModuleCore {
public:
    PseudoColorCore() {
        declareInt("palette", palette_, 0);
        declareText("start_color", startColor_, "black");
        declareText("end_color", endColor_, "white");
        declareBool("reverse", reverse_, false);
    }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        if (width < 1 || height < 1 || palette_ < 0 || palette_ > kCustom) return 1;
        const std::array<color::ScaleKey, 2> custom = {keyOf(0, parseColor(startColor_.c_str()), Color{0, 0, 0, true}),
                                                       keyOf(255, parseColor(endColor_.c_str()), Color{255, 255, 255, true})};
        std::array<color::PixelColor, 256> table;
        for (int level = 0; level < 256; ++level) {
            const int at = reverse_ ? 255 - level : level;
            table[level] = palette_ == kCustom ? color::colorOnScale(custom, at)
                                               : color::colorOnScale(static_cast<color::Scale>(palette_), at);
        }
        const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
        color::paintLevels(image, bytes, table, threshold::grayOf);
        return 1;
    }

private:
    int palette_ = 0;
    std::string startColor_, endColor_;
    bool reverse_ = false;
};

namespace {
constexpr const char* kInputs =
    "palette,list,0:Rainbow;1:Heat;2:Jet;3:Ocean;4:Custom,Palette,Options,The color scale used\n"
    "start_color,text,,Start Color,Custom,The color of black when the custom palette is chosen\n"
    "end_color,text,,End Color,Custom,The color of white when the custom palette is chosen\n"
    "reverse,bool,0:Normal;1:Reversed,Direction,Options,Whether the color scale runs backwards\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition PseudoColorCoreDefinition = {
    "PseudoColorCore", "Colors",
    "Maps gray intensities to a color scale so that small differences become visible.",
    "Pseudo_Color.php", kInputs, kOutputs, &createModule<PseudoColorCore>};

}  // namespace oc::modules
