// Lab_Channel: converts the image to the CIE Lab color space and shows one component.
// Byte 2 is red, byte 0 blue. L (0..100) is written scaled to 0..255, a and b offset by 128; all
// truncated and clamped. Values: 0 L, 1 a and 2 b as grey; 3 L, a and b written into bytes 2, 1
// and 0; 4 the reverse of 3.
#include <cmath>

#include "core/module_definition.h"
#include "modules/color/channel_module.h"
#include "modules/color/color_spaces.h"
#include "modules/definitions.h"

namespace oc::modules {

namespace {

// The D65 white point, in percent.
constexpr double kWhiteX = 95.047, kWhiteY = 100.0, kWhiteZ = 108.883;
constexpr double kLinearBelow = 0.008856;

double labF(double t) { return t > kLinearBelow ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; }

double labFInverse(double f) {
    const double cube = f * f * f;
    return cube > kLinearBelow ? cube : (f - 16.0 / 116.0) / 7.787;
}

struct Lab {
    double l, a, b;
};

Lab labFromRgb(int red, int green, int blue) {
    const color::Xyz xyz = color::xyzFromRgb(red, green, blue);
    const double fx = labF(xyz.x / kWhiteX), fy = labF(xyz.y / kWhiteY), fz = labF(xyz.z / kWhiteZ);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

color::Rgb rgbFromLab(const Lab& lab) {
    const double fy = (lab.l + 16.0) / 116.0;
    const double fx = fy + lab.a / 500.0;
    const double fz = fy - lab.b / 200.0;
    return color::rgbFromXyz({kWhiteX * labFInverse(fx), kWhiteY * labFInverse(fy), kWhiteZ * labFInverse(fz)});
}

void labChannelPixel(unsigned char* pixel, int channel) {
    if (channel == 4) {
        color::writeBgr(pixel, rgbFromLab({pixel[2] * 100.0 / 255.0, pixel[1] - 128.0, pixel[0] - 128.0}));
        return;
    }
    const Lab lab = labFromRgb(pixel[2], pixel[1], pixel[0]);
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
