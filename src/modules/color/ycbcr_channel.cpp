// YCbCr_Channel: converts the image to luminance and chroma (YCbCr) and shows one component.
// Byte 2 is red, byte 0 blue; single-precision arithmetic. Y = 0.299 R + 0.587 G + 0.114 B,
// Cb = (B - Y) / 1.771 + 128, Cr = (R - Y) / 1.4022 + 128; back: R = Y + 1.4022 (Cr - 128),
// B = Y + 1.771 (Cb - 128) and G from the luminance sum. Values: 0 Y, 1 Cb and 2 Cr as grey; 3 the
// chroma alone, shown as the colour it has at the middle luminance 128; 4 Y, Cb and Cr written
// into bytes 2, 1 and 0; 5 the reverse of 4. Results are clamped, then truncated.
#include "core/module_definition.h"
#include "modules/color/channel_module.h"
#include "modules/color/color_spaces.h"
#include "modules/definitions.h"

namespace oc::modules {

namespace {

struct YCbCr {
    float y, cb, cr;
};

YCbCr ycbcrFromRgb(int red, int green, int blue) {
    const float y = 0.299f * static_cast<float>(red) + 0.587f * static_cast<float>(green) + 0.114f * static_cast<float>(blue);
    return {y, (static_cast<float>(blue) - y) / 1.771f + 128.0f, (static_cast<float>(red) - y) / 1.4022f + 128.0f};
}

color::Rgb rgbFromYcbcr(float y, float cb, float cr) {
    const float red = y + 1.4022f * (cr - 128.0f);
    const float blue = y + 1.771f * (cb - 128.0f);
    const float green = (y - 0.299f * red - 0.114f * blue) / 0.587f;
    return {color::truncatedByte(red), color::truncatedByte(green), color::truncatedByte(blue)};
}

void ycbcrChannelPixel(unsigned char* pixel, int channel) {
    if (channel == 5) {
        color::writeBgr(pixel, rgbFromYcbcr(pixel[2], pixel[1], pixel[0]));
        return;
    }
    const YCbCr ycc = ycbcrFromRgb(pixel[2], pixel[1], pixel[0]);
    switch (channel) {
        case 0: color::writeGray(pixel, color::truncatedByte(ycc.y)); break;
        case 1: color::writeGray(pixel, color::truncatedByte(ycc.cb)); break;
        case 2: color::writeGray(pixel, color::truncatedByte(ycc.cr)); break;
        case 3: color::writeBgr(pixel, rgbFromYcbcr(128.0f, ycc.cb, ycc.cr)); break;
        default:
            color::writeBytes(pixel, color::truncatedByte(ycc.cr), color::truncatedByte(ycc.cb), color::truncatedByte(ycc.y));
            break;
    }
}

}  // namespace

class YCbCrCore final : public color::ChannelModule<ycbcrChannelPixel, 5> {};

namespace {
constexpr const char* kInputs =
    "channel,list,0:Y Luminance;1:Cb Chroma Blue;2:Cr Chroma Red;3:CbCr Chroma;4:YCbCr as RGB;5:RGB as YCbCr,Channel,Options,The YCbCr component to show as a gray image, or the conversion to apply to the whole pixel\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition YCbCrCoreDefinition = {
    "YCbCrCore", "Colors",
    "Converts the image to the YCbCr color space and shows the chosen component.",
    "YCbCr_Channel.php", kInputs, kOutputs, &createModule<YCbCrCore>};

}  // namespace oc::modules
