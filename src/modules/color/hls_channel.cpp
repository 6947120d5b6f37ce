// HLS_Channel: converts the image to hue, lightness and saturation and shows one component.
// Values, byte 0 taken as red and byte 2 as blue: 0 the pure colour of each pixel's hue; 1 the
// lightness, 2 the saturation and 4 the hue as grey; 3 hue, lightness and saturation written into
// bytes 2, 1 and 0; 5 the reverse of 3. Lightness is (max + min) / 512, saturation d / (max + min)
// up to lightness 0.5 and d / (512 - max - min) above; every scaled result is truncated.
#include <cstddef>
#include <cstdint>

#include "core/module_definition.h"
#include "modules/color/channel_module.h"
#include "modules/color/color_spaces.h"
#include "modules/color/hue_avx2.h"
#include "modules/color/hue_rules.h"
#include "modules/definitions.h"
#include "platform/cpu_features.h"

namespace oc::modules {

namespace {

// Hue (byte 2, 0..255 for 0..360 degrees), lightness (byte 1) and saturation (byte 0) back to
// colour: m2 = L (1 + S) up to L = 0.5, else L + S - L S; m1 = 2 L - m2; red, green and blue follow
// the hue ramp from m1 to m2 at H + 120, H and H - 120 degrees. Grey (S = 0) takes L.
void colorFromHlsBytes(unsigned char* pixel) {
    const int lightness = pixel[1];
    const int saturation = pixel[0];
    if (saturation == 0) {
        color::writeGray(pixel, lightness);
        return;
    }
    // m1 and m2 in units of 1 / (255 x 255).
    const std::int64_t high = 2 * lightness <= 255 ? lightness * (255 + saturation)
                                                   : 255 * (lightness + saturation) - lightness * saturation;
    const std::int64_t low = 2 * 255 * lightness - high;
    const color::Hue hue = color::hueOfByte(pixel[2]);
    const auto channel = [&](int turn) {
        return static_cast<int>(color::hueRamp(hue, turn, low, high) / (hue.span * 255));
    };
    color::writeBytes(pixel, channel(2), channel(0), channel(-2));
}

// Channels 0 and 5 pixel by pixel; 1..4 by the branch-free rules, compiled for AVX2 where the
// processor has it.
bool hlsChannelRun(unsigned char* image, std::size_t pixels, int channel) {
    switch (channel) {
        case 0: color::forEachPixel(image, pixels, color::writePureHue); return true;
        case 5: color::forEachPixel(image, pixels, colorFromHlsBytes); return true;
        default: break;
    }
#if OCULANE_X86_KERNELS
    if (canUse(InstructionSet::kAvx2)) return color::hlsRunAvx2(image, pixels, channel);
#endif
    return color::hlsRun(image, pixels, channel);
}

}  // namespace

class HLSCore final : public color::ChannelModule<hlsChannelRun> {};

namespace {
// Each caption names the result its value produces: 1 lightness, 3 the HLS bytes packed as a
// color, 4 the hue as gray.
constexpr const char* kInputs =
    "channel,list,0:Multi Channel Hue;1:Lightness;2:Saturation;3:HLS as RGB;4:Single Channel Hue;5:RGB as HLS,Channel,Options,The HLS component to show as a gray image, or the conversion to apply to the whole pixel\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition HLSCoreDefinition = {
    "HLSCore", "Colors",
    "Converts the image to the HLS color space and shows the chosen component.",
    "HLS_Channel.php", kInputs, kOutputs, &createModule<HLSCore>};

}  // namespace oc::modules
