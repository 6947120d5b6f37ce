// Color_Depth: reduces the number of bits used for each color channel.
//
// Each chosen channel (Red is byte 2, Green byte 1, Blue byte 0) keeps 2^bits levels spread evenly
// over 0 ... 255, so black and white stay: a byte v becomes the level nearest to it,
// q = floor((v x (L - 1) + 127) / 255) shown as floor(q x 255 / (L - 1)) with L = 2^bits; 8 bits
// change nothing. With "dither" the rounding error of every byte is diffused to the pixels not yet
// visited (Floyd-Steinberg: 7/16 right, 3/16 below left, 5/16 below, 1/16 below right; rows in
// memory order, left to right). A channel mask outside 1 ... 7 leaves the image unchanged.
#include <algorithm>
#include <vector>

#include "core/module_definition.h"
#include "modules/color/error_diffusion.h"
#include "modules/definitions.h"
#include "vars/value_text.h"

namespace oc::modules {

class ColorDepthCore final : public virtual ModuleCore {
public:
    ColorDepthCore() {
        declareText("bits", bits_, "4");
        declareBool("dither", dither_, false);
        declareInt("channels", channels_, 7);
    }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        if (width < 1 || height < 1 || channels_ < 1 || channels_ > 7) return 1;
        const int levels = 1 << std::clamp(resolveInteger(bits_.c_str()), 1, 8);
        unsigned char shown[256];
        for (int v = 0; v < 256; ++v) shown[v] = static_cast<unsigned char>((v * (levels - 1) + 127) / 255 * 255 / (levels - 1));
        const bool chosen[3] = {(channels_ & 4) != 0, (channels_ & 2) != 0, (channels_ & 1) != 0};
        const auto nearest = [&](const int* wanted, unsigned char* out) {
            for (int k = 0; k < 3; ++k) out[k] = chosen[k] ? shown[std::clamp(wanted[k], 0, 255)] : static_cast<unsigned char>(std::clamp(wanted[k], 0, 255));
        };
        if (dither_) {
            color::diffuseErrors(image, width, height, nearest, errors_);
        } else {
            color::mapPixels(image, width, height, nearest);
        }
        return 1;
    }

private:
    std::string bits_;
    bool dither_ = false;
    int channels_ = 7;
    std::vector<int> errors_;  // two rows of diffused errors, kept between runs
};

namespace {
constexpr const char* kInputs =
    "bits,int,1;8,Bits Per Channel,Options,The number of bits kept for each channel\n"
    "dither,bool,0:Off;1:On,Dither,Options,Whether error diffusion hides the banding caused by fewer bits\n"
    "channels,mask,1:Red;2:Green;4:Blue,Channels,Options,The channels whose depth is reduced\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ColorDepthCoreDefinition = {
    "ColorDepthCore", "Colors",
    "Reduces the number of bits used for each color channel.",
    "Color_Depth.php", kInputs, kOutputs, &createModule<ColorDepthCore>};

}  // namespace oc::modules
