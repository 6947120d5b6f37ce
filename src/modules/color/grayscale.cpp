// Grayscale: turns the image gray by one of thirteen channel combinations.
// Byte 2 is red, byte 1 green, byte 0 blue. The weighted methods use weights x 65536 whose sum
// is 65533 (methods 1, 10 and 12) or 65534 (method 11), so white becomes 254 under 1, 10 and 12.
#include <algorithm>

#include "core/module_definition.h"
#include "modules/color/color_spaces.h"
#include "modules/definitions.h"

namespace oc::modules {

namespace {

struct Weights {
    int red, green, blue;  // x 65536
};

constexpr Weights kRec601{19594, 38469, 7470};
constexpr Weights kBt709{13926, 46883, 4725};
constexpr Weights kRmy{32767, 27459, 5308};

// Writes gray(R, G, B) into every pixel; one instance per method, so the loop has no branch.
template <class GrayRule>
void writeGrayscale(unsigned char* image, int width, int height, GrayRule gray) {
    color::forEachPixel(image, width, height, [gray](unsigned char* pixel) {
        color::writeGray(pixel, gray(pixel[2], pixel[1], pixel[0]));
    });
}

void writeWeighted(unsigned char* image, int width, int height, Weights w) {
    writeGrayscale(image, width, height,
                   [w](int r, int g, int b) { return (w.red * r + w.green * g + w.blue * b) >> 16; });
}

}  // namespace

class GrayscaleCore final : public virtual ModuleCore {
public:
    GrayscaleCore() { declareInt("method", method_, 0); }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        switch (method_) {
            case 0: writeGrayscale(image, width, height, [](int r, int g, int b) { return (r + g + b) / 3; }); break;
            case 1:
            case 12: writeWeighted(image, width, height, kRec601); break;
            case 2: writeGrayscale(image, width, height, [](int r, int g, int b) { return std::max({r, g, b}); }); break;
            case 3: writeGrayscale(image, width, height, [](int r, int g, int b) { return std::min({r, g, b}); }); break;
            case 4: writeGrayscale(image, width, height, [](int r, int g, int) { return (r + g) >> 1; }); break;
            case 5: writeGrayscale(image, width, height, [](int r, int, int b) { return (r + b) >> 1; }); break;
            case 6: writeGrayscale(image, width, height, [](int, int g, int b) { return (g + b) >> 1; }); break;
            case 7: writeGrayscale(image, width, height, [](int r, int, int) { return r; }); break;
            case 8: writeGrayscale(image, width, height, [](int, int g, int) { return g; }); break;
            case 9: writeGrayscale(image, width, height, [](int, int, int b) { return b; }); break;
            case 10: writeWeighted(image, width, height, kBt709); break;
            case 11: writeWeighted(image, width, height, kRmy); break;
            default: break;  // no such method: the image is left as it is
        }
        return 1;
    }

private:
    int method_ = 0;
};

namespace {
constexpr const char* kInputs =
    "method,list,0:(R+G+B)/3;1:(R*0.3)+(G*0.6)+(B*0.1);2:Max R G B;3:Min R G B;4:(R+G)/2;5:(R+B)/2;6:(G+B)/2;7:R;8:G;9:B;10:BT709;11:RMY;12:Y,Method,Options,How the red, green and blue values are combined into one gray value\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition GrayscaleCoreDefinition = {
    "GrayscaleCore", "Colors",
    "Converts the image to gray using one of several combinations of its color channels.",
    "Grayscale.php", kInputs, kOutputs, &createModule<GrayscaleCore>};

}  // namespace oc::modules
