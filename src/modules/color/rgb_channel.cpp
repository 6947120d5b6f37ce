// RGB_Channel: keeps one of the red, green and blue channels.
// "Red" keeps byte 0, "Green" byte 1, "Blue" byte 2.
#include "core/module_definition.h"
#include "modules/color/color_spaces.h"
#include "modules/definitions.h"

namespace oc::modules {

class RGBChannelCore final : public virtual ModuleCore {
public:
    // Declares the two settings listed in kInputs, with defaults channel 0 and no grayscale
    // conversion.
    RGBChannelCore() {
        declareInt("channel", channel_, 0);
        declareBool("convert_to_grayscale", convertToGrayscale_, false);
    }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        if (channel_ < 0 || channel_ > 2) return 1;  // no such option: the image is left as it is
        // The list value is used directly as a byte index, so the lambdas capture this copy rather
        // than the object.
        const int kept = channel_;
        if (convertToGrayscale_) {
            // The kept byte is read before color::writeGray is called; for example, the pixel {10,
            // 200, 30} with channel 1 passes 200.
            color::forEachPixel(image, color::pixelCount(width, height), [kept](unsigned char* pixel) { color::writeGray(pixel, pixel[kept]); });
        } else {
            color::forEachPixel(image, color::pixelCount(width, height), [kept](unsigned char* pixel) {
                // With channel 1, the pixel {10, 200, 30} becomes {0, 200, 0}.
                for (int byte = 0; byte < 3; ++byte) {
                    if (byte != kept) pixel[byte] = 0;
                }
            });
        }
        // Every path returns 1, including the rejected channel above.
        return 1;
    }

private:
    int channel_ = 0;
    bool convertToGrayscale_ = false;
};

namespace {
// The list values 0, 1 and 2 must stay equal to the byte indexes that process uses.
constexpr const char* kInputs =
    "channel,list,0:Red;1:Green;2:Blue,Channel,Options,The color channel to keep\n"
    "convert_to_grayscale,bool,0:no;1:yes,Convert To Grayscale,Options,Copy the chosen channel into all three color bytes instead of clearing the other two\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition RGBChannelCoreDefinition = {
    "RGBChannelCore", "Colors",
    "Keeps one of the red, green or blue channels of the image.",
    "RGB_Channel.php", kInputs, kOutputs, &createModule<RGBChannelCore>};

}  // namespace oc::modules
