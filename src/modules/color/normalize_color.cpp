// Normalize_Color: removes the effect of lighting strength by scaling every pixel to the same brightness, keeping only its chromaticity.
//
// Every pixel is scaled so that the mean m of its three bytes becomes "brightness": each byte
// becomes floor(byte x brightness / m), clamped to 255, which keeps the pixel's chromaticity and
// removes the strength of the light. Pixels with m below "dark_threshold" (and black ones) carry too
// little colour to scale and become black.
#include <algorithm>
#include <cstring>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "vars/value_text.h"

namespace oc::modules {

class ColorNormalizeCore final : public virtual ModuleCore {
public:
    ColorNormalizeCore() {
        declareText("brightness", brightness_, "128");
        declareText("dark_threshold", darkThreshold_, "10");
    }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        if (width < 1 || height < 1) return 1;
        const int brightness = std::clamp(resolveInteger(brightness_.c_str()), 1, 255);
        const int dark = std::clamp(resolveInteger(darkThreshold_.c_str()), 0, 255);
        const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
        for (std::size_t i = 0; i < bytes; i += 3) {
            unsigned char* p = image + i;
            const int mean = (p[0] + p[1] + p[2]) / 3;
            if (mean == 0 || mean < dark) {
                std::memset(p, 0, 3);
                continue;
            }
            for (int k = 0; k < 3; ++k) p[k] = static_cast<unsigned char>(std::min(p[k] * brightness / mean, 255));
        }
        return 1;
    }

private:
    std::string brightness_, darkThreshold_;
};

namespace {
constexpr const char* kInputs =
    "brightness,int,1;255,Brightness,Options,The intensity every pixel is scaled to\n"
    "dark_threshold,int,0;255,Dark Threshold,Options,Pixels darker than this become black instead of being scaled\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ColorNormalizeCoreDefinition = {
    "ColorNormalizeCore", "Colors",
    "Removes the effect of lighting strength by scaling every pixel to the same brightness, keeping only its chromaticity.",
    "Normalize_Color.php", kInputs, kOutputs, &createModule<ColorNormalizeCore>};

}  // namespace oc::modules
