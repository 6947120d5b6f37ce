// Max_RGB_Channel: keeps in every pixel only the channels close to its strongest one.
#include <algorithm>
#include <string>

#include "core/module_definition.h"
#include "modules/color/color_spaces.h"
#include "modules/definitions.h"
#include "vars/value_text.h"

namespace oc::modules {

class MaxRGBChannelCore final : public virtual ModuleCore {
public:
    MaxRGBChannelCore() { declareText("tolerance", tolerance_, "10"); }

    // Each byte becomes the pixel's largest byte m when it is at least m - tolerance, else 0.
    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        const int tolerance = std::clamp(resolveInteger(tolerance_.c_str()), 0, 255);
        color::forEachPixel(image, color::pixelCount(width, height), [tolerance](unsigned char* pixel) {
            const unsigned char max = std::max({pixel[0], pixel[1], pixel[2]});
            for (int byte = 0; byte < 3; ++byte) pixel[byte] = pixel[byte] + tolerance >= max ? max : 0;
        });
        return 1;
    }

private:
    std::string tolerance_;
};

namespace {
constexpr const char* kInputs =
    "tolerance,int,0;255,Tolerance,Options,How far below the strongest channel a channel may lie and still be kept; a number, a variable name or an [expression]\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition MaxRGBChannelCoreDefinition = {
    "MaxRGBChannelCore", "Colors",
    "Keeps in each pixel only the color channels that are close to its strongest channel.",
    "Max_RGB_Channel.php", kInputs, kOutputs, &createModule<MaxRGBChannelCore>};

}  // namespace oc::modules
