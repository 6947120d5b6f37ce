// HLS_Channel: converts the image to hue, lightness and saturation and shows one component.
// Values, byte 0 taken as red and byte 2 as blue: 0 the pure colour of each pixel's hue; 1 the
// lightness, 2 the saturation and 4 the hue as grey; 3 hue, lightness and saturation written into
// bytes 2, 1 and 0; 5 the reverse of 3. Lightness is (max + min) / 512, saturation d / (max + min)
// up to lightness 0.5 and d / (512 - max - min) above; every scaled result is truncated.
#include <algorithm>
#include <cstdint>

#include "core/module_definition.h"
#include "modules/color/channel_module.h"
#include "modules/color/color_spaces.h"
#include "modules/definitions.h"

namespace oc::modules {

namespace {

int lightnessByte(int max, int min) { return 255 * (max + min) / 512; }

int saturationByte(int max, int min) {
    const int spread = max - min;
    if (spread == 0) return 0;
    const int sum = max + min;
    return color::quotient(255 * spread, sum <= 256 ? sum : 512 - sum);
}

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

void hlsChannelPixel(unsigned char* pixel, int channel) {
    const int r = pixel[0], g = pixel[1], b = pixel[2];
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    switch (channel) {
        case 0: {
            const color::Rgb rgb = color::pureHueColor(color::hueOf(r, g, b));
            color::writeBytes(pixel, rgb.red, rgb.green, rgb.blue);
            break;
        }
        case 1: color::writeGray(pixel, lightnessByte(max, min)); break;
        case 2: color::writeGray(pixel, saturationByte(max, min)); break;
        case 3:
            pixel[2] = static_cast<unsigned char>(color::hueByte(color::hueOf(r, g, b)));
            pixel[1] = static_cast<unsigned char>(lightnessByte(max, min));
            pixel[0] = static_cast<unsigned char>(saturationByte(max, min));
            break;
        case 4: color::writeGray(pixel, color::hueByte(color::hueOf(r, g, b))); break;
        default: colorFromHlsBytes(pixel); break;
    }
}

}  // namespace

class HLSCore final : public color::ChannelModule<hlsChannelPixel, 5> {};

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
