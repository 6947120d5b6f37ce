// CMYK_Channel: shows one cyan, magenta, yellow or black component of the image.
// Byte 2 is red, byte 0 blue. Values: 0 C, 1 M, 2 Y and 3 K as grey; 4 C, M and Y written into
// bytes 2, 1 and 0 (the places of red, green and blue, whose complements they are).
#include <algorithm>

#include "core/module_definition.h"
#include "modules/color/channel_module.h"
#include "modules/color/color_spaces.h"
#include "modules/definitions.h"

namespace oc::modules {

namespace {

// floor((ink - K) x 255 / (255 - K)); 0 when K is full (black).
int inkWithoutBlack(int ink, int black) { return black == 255 ? 0 : (ink - black) * 255 / (255 - black); }

void cmykChannelPixel(unsigned char* pixel, int channel) {
    const int cyan = 255 - pixel[2], magenta = 255 - pixel[1], yellow = 255 - pixel[0];
    const int black = std::min({cyan, magenta, yellow});
    const int c = inkWithoutBlack(cyan, black), m = inkWithoutBlack(magenta, black), y = inkWithoutBlack(yellow, black);
    switch (channel) {
        case 0: color::writeGray(pixel, c); break;
        case 1: color::writeGray(pixel, m); break;
        case 2: color::writeGray(pixel, y); break;
        case 3: color::writeGray(pixel, black); break;
        default: color::writeBytes(pixel, y, m, c); break;
    }
}

}  // namespace

class CMYKCore final : public color::ChannelModule<color::PerPixel<cmykChannelPixel, 4>::run, 2> {};

namespace {
constexpr const char* kInputs =
    "channel,list,0:C Dimension;1:M Dimension;2:Y Dimension;3:K Dimension;4:CMY as RGB,Channel,Options,The CMYK component to show as a gray image, or CMY written into the three color bytes\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition CMYKCoreDefinition = {
    "CMYKCore", "Colors",
    "Shows the cyan, magenta, yellow or black component of the image as a gray image.",
    "CMYK_Channel.php", kInputs, kOutputs, &createModule<CMYKCore>};

}  // namespace oc::modules
