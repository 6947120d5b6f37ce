// XYZ_Channel: converts the image to the CIE XYZ color space and shows one component.
// Byte 2 is red, byte 0 blue. X, Y and Z are percentages (white is 95.05, 100, 108.9), written
// truncated and clamped. Values: 0 X, 1 Y and 2 Z as grey; 3 X, Y and Z written into bytes 2, 1
// and 0; 4 the reverse of 3.
#include "core/module_definition.h"
#include "modules/color/channel_module.h"
#include "modules/color/color_spaces.h"
#include "modules/definitions.h"

namespace oc::modules {

namespace {

void xyzChannelPixel(unsigned char* pixel, int channel) {
    if (channel == 4) {
        color::writeBgr(pixel, color::rgbFromXyz({static_cast<double>(pixel[2]), static_cast<double>(pixel[1]),
                                                  static_cast<double>(pixel[0])}));
        return;
    }
    const color::Xyz xyz = color::xyzFromRgb(pixel[2], pixel[1], pixel[0]);
    const int x = color::truncatedByte(xyz.x), y = color::truncatedByte(xyz.y), z = color::truncatedByte(xyz.z);
    switch (channel) {
        case 0: color::writeGray(pixel, x); break;
        case 1: color::writeGray(pixel, y); break;
        case 2: color::writeGray(pixel, z); break;
        default: color::writeBytes(pixel, z, y, x); break;
    }
}

}  // namespace

class XYZCore final : public color::ChannelModule<color::PerPixel<xyzChannelPixel, 4>::run> {};

namespace {
constexpr const char* kInputs =
    "channel,list,0:X Dimension;1:Y Dimension;2:Z Dimension;3:XYZ as RGB;4:RGB as XYZ,Channel,Options,The CIE XYZ component to show as a gray image, or the conversion to apply to the whole pixel\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition XYZCoreDefinition = {
    "XYZCore", "Colors",
    "Converts the image to the CIE XYZ color space and shows the chosen component.",
    "XYZ_Channel.php", kInputs, kOutputs, &createModule<XYZCore>};

}  // namespace oc::modules
