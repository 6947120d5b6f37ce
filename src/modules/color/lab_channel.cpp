// Lab_Channel: converts the image to the CIE Lab color space and shows one component.
// Byte 2 is red, byte 0 blue. L (0..100) is written scaled to 0..255, a and b offset by 128; all
// truncated and clamped. Values: 0 L, 1 a and 2 b as grey; 3 L, a and b written into bytes 2, 1
// and 0; 4 the reverse of 3.
#include "core/module_definition.h"
#include "modules/color/channel_module.h"
#include "modules/color/color_spaces.h"
#include "modules/definitions.h"

namespace oc::modules {

namespace {

void labChannelPixel(unsigned char* pixel, int channel) {
    if (channel == 4) {
        color::writeBgr(pixel, color::rgbFromLab({pixel[2] * 100.0 / 255.0, pixel[1] - 128.0, pixel[0] - 128.0}));
        return;
    }
    const color::Lab lab = color::labFromRgb(pixel[2], pixel[1], pixel[0]);
    const int l = color::truncatedByte(lab.l * 255.0 / 100.0);
    const int a = color::truncatedByte(lab.a + 128.0);
    const int b = color::truncatedByte(lab.b + 128.0);
    switch (channel) {
        case 0: color::writeGray(pixel, l); break;
        case 1: color::writeGray(pixel, a); break;
        case 2: color::writeGray(pixel, b); break;
        default: color::writeBytes(pixel, b, a, l); break;
    }
}

}  // namespace

class LabCore final : public color::ChannelModule<color::PerPixel<labChannelPixel, 4>::run> {};

namespace {
constexpr const char* kInputs =
    "channel,list,0:L Dimension;1:a Dimension;2:b Dimension;3:Lab as RGB;4:RGB as Lab,Channel,Options,The CIE Lab component to show as a gray image, or the conversion to apply to the whole pixel\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition LabCoreDefinition = {
    "LabCore", "Colors",
    "Converts the image to the CIE Lab color space and shows the chosen component.",
    "Lab_Channel.php", kInputs, kOutputs, &createModule<LabCore>};

}  // namespace oc::modules
