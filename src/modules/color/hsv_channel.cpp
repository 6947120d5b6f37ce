// HSV_Channel: converts the image to hue, saturation and value and shows one component.
// Values, byte 0 taken as red and byte 2 as blue: 0 the pure colour of each pixel's hue; 1 the
// value, 2 the saturation and 4 the hue as grey; 3 hue, saturation and value written into bytes 2, 1
// and 0; 5 the reverse of 3. Every scaled result is the exact value truncated.
#include <cstddef>

#include "core/module_definition.h"
#include "modules/color/channel_module.h"
#include "modules/color/color_spaces.h"
#include "modules/color/hue_avx2.h"
#include "modules/color/hue_rules.h"
#include "modules/definitions.h"
#include "platform/cpu_features.h"

namespace oc::modules {

namespace {

// Hue (byte 2, 0..255 for 0..360 degrees), saturation (byte 1) and value (byte 0) back to colour
// by the six-sextant rule: i = trunc(H / 60), f = H / 60 - i, p = V (1 - S), q = V (1 - S f),
// t = V (1 - S (1 - f)). Grey (S = 0) takes V in all three bytes.
void colorFromHsvBytes(unsigned char* pixel) {
    const int saturation = pixel[1];
    const int value = pixel[0];
    if (saturation == 0) {
        color::writeGray(pixel, value);
        return;
    }
    const color::Hue hue = color::hueOfByte(pixel[2]);
    const int sextant = hue.sixths / 255;
    const int within = hue.sixths - sextant * 255;  // f x 255
    const int p = value * (255 - saturation) / 255;
    const int q = value * (255 * 255 - saturation * within) / (255 * 255);
    const int t = value * (255 * 255 - saturation * (255 - within)) / (255 * 255);
    const color::Rgb rows[6] = {{value, t, p}, {q, value, p}, {p, value, t}, {p, q, value}, {t, p, value}, {value, p, q}};
    const color::Rgb& rgb = rows[sextant];
    color::writeBytes(pixel, rgb.red, rgb.green, rgb.blue);
}

// Channels 0 and 5 pixel by pixel; 1..4 by the branch-free rules, compiled for AVX2 where the
// processor has it.
bool hsvChannelRun(unsigned char* image, std::size_t pixels, int channel) {
    switch (channel) {
        case 0: color::forEachPixel(image, pixels, color::writePureHue); return true;
        case 5: color::forEachPixel(image, pixels, colorFromHsvBytes); return true;
        default: break;
    }
#if OCULANE_X86_KERNELS
    if (canUse(InstructionSet::kAvx2)) return color::hsvRunAvx2(image, pixels, channel);
#endif
    return color::hsvRun(image, pixels, channel);
}

}  // namespace

class HSVCore final : public color::ChannelModule<hsvChannelRun> {};

namespace {
// Each caption names the result its value produces: 1 the value, 3 the HSV bytes packed as a
// color, 4 the hue as gray.
constexpr const char* kInputs =
    "channel,list,0:H - Multi Channel Hue;1:V - Value/Lightness;2:S - Saturation;3:HSV as RGB;4:H - Single Channel Hue;5:RGB as HSV,Channel,Options,The HSV component to show as a gray image, or the conversion to apply to the whole pixel\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition HSVCoreDefinition = {
    "HSVCore", "Colors",
    "Converts the image to the HSV color space and shows the chosen component.",
    "HSV_Channel.php", kInputs, kOutputs, &createModule<HSVCore>};

}  // namespace oc::modules
