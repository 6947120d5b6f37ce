// Negative: inverts the colors or only the brightness of the image.
// Byte 2 is red, byte 0 blue. Both settings are generic descriptors, stored under their names:
// "invert_luminance" (a flag) and "border_width" (a value text: a number, a variable name or an
// [expression]).
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/module_definition.h"
#include "modules/color/color_spaces.h"
#include "modules/definitions.h"

namespace oc::modules {

namespace {

// The descriptor kind kept under the parameter's own name.
constexpr std::int32_t kStoredByName = 13;

void invertBytes(unsigned char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>(255 - bytes[i]);
}

// The luminance Y of the fixed-point YUV space becomes 255 - Y; the chroma stays.
void invertLuminance(unsigned char* pixels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char* pixel = pixels + 3 * i;
        const color::Yuv yuv = color::yuvFromRgb(pixel[2], pixel[1], pixel[0]);
        color::writeBgr(pixel, color::rgbFromYuv(255 - yuv.y, yuv.u, yuv.v));
    }
}

}  // namespace

class NegativeCore final : public virtual ModuleCore {
public:
    NegativeCore() {
        invertLuminance_ = addDescriptor("invert_luminance", kStoredByName, DescriptorValue::Flag);
        invertLuminance_->setFromText("FALSE");
        borderWidth_ = addDescriptor("border_width", kStoredByName, DescriptorValue::Text);
        borderWidth_->setFromText("0");
    }

    // With a positive border width only the pixels at least that far inside are inverted, and
    // only when the image is wider and higher than twice the width; otherwise nothing changes.
    int process(unsigned char* image, void* wide, unsigned char* auxiliary, int width, int height, int flags) override {
        ModuleCore::process(image, wide, auxiliary, width, height, flags);
        const int border = std::max(borderWidth_->integer(), 0);
        // width > 2 x border, written so that a huge border cannot overflow
        if (border > 0 && (border > (width - 1) / 2 || border > (height - 1) / 2)) return 1;
        const bool luminanceOnly = invertLuminance_->integer() != 0;
        const std::size_t rowPixels = static_cast<std::size_t>(width - 2 * border);
        for (int y = border; y < height - border; ++y) {
            unsigned char* row = image + (static_cast<std::size_t>(y) * width + border) * 3;
            if (luminanceOnly) {
                invertLuminance(row, rowPixels);
            } else {
                invertBytes(row, rowPixels * 3);
            }
        }
        return 1;
    }

private:
    ParameterDescriptor* invertLuminance_;
    ParameterDescriptor* borderWidth_;
};

namespace {
constexpr const char* kInputs =
    "invert_luminance,bool,0:All Channels;1:Luminance Only,Invert,Options,Invert only the brightness of each pixel and keep its color\n"
    "border_width,int,,Border Width,Options,Pixels closer than this to the image edge are left unchanged; 0 inverts the whole image\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition NegativeCoreDefinition = {
    "NegativeCore", "Adjust",
    "Inverts the colors of the image.",
    "Negative.php", kInputs, kOutputs, &createModule<NegativeCore>};

}  // namespace oc::modules
