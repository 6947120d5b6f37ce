// YUV_Channel: converts the image to luminance and chroma (YUV) and shows one component.
// Byte 2 is red, byte 0 blue. Values: 0 Y, 1 U and 2 V as grey; 3 the chroma alone, shown as the
// colour it has at the middle luminance 128; 4 Y, U and V written into bytes 2, 1 and 0; 5 the
// reverse of 4.
#include "core/module_definition.h"
#include "modules/color/channel_module.h"
#include "modules/color/color_spaces.h"
#include "modules/definitions.h"

namespace oc::modules {

namespace {

void yuvChannelPixel(unsigned char* pixel, int channel) {
    if (channel == 5) {
        color::writeBgr(pixel, color::rgbFromYuv(pixel[2], pixel[1], pixel[0]));
        return;
    }
    const color::Yuv yuv = color::yuvFromRgb(pixel[2], pixel[1], pixel[0]);
    switch (channel) {
        case 0: color::writeGray(pixel, yuv.y); break;
        case 1: color::writeGray(pixel, yuv.u); break;
        case 2: color::writeGray(pixel, yuv.v); break;
        case 3: color::writeBgr(pixel, color::rgbFromYuv(128, yuv.u, yuv.v)); break;
        default: color::writeBytes(pixel, yuv.v, yuv.u, yuv.y); break;
    }
}

}  // namespace

class YUVCore final : public color::ChannelModule<color::PerPixel<yuvChannelPixel, 5>::run> {};

namespace {
// "RGB as YUV" has its own value 5, so that both conversions can be chosen.
constexpr const char* kInputs =
    "channel,list,0:Y Luminance;1:U Chroma Blue;2:V Chroma Red;3:UV Chroma;4:YUV as RGB;5:RGB as YUV,Channel,Options,The YUV component to show as a gray image, or the conversion to apply to the whole pixel\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition YUVCoreDefinition = {
    "YUVCore", "Colors",
    "Converts the image to the YUV color space and shows the chosen component.",
    "YUV_Channel.php", kInputs, kOutputs, &createModule<YUVCore>};

}  // namespace oc::modules
