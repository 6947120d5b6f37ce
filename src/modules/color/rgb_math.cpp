// RGB_Math: combines two color channels of each pixel with an arithmetic operation and shows the result in gray.
//
// Red is byte 2, green byte 1, blue byte 0. With a the first and b the second channel value:
// Add a + b, Subtract a - b, Multiply a x b / 255, Divide a x 255 / b (255 for b = 0 unless a is
// 0), Difference |a - b|, Minimum, Maximum. The result is truncated after "scale", "offset" is
// added, and the value, clamped to 0 ... 255, is written into all three bytes. List values outside
// their options leave the image unchanged.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "vars/value_text.h"

namespace oc::modules {

namespace {

// The byte that holds each channel of the list: Red is byte 2, Green byte 1, Blue byte 0.
constexpr int kChannelByte[] = {2, 1, 0};
constexpr int kOperationCount = 7;

int combine(int operation, int a, int b) {
    switch (operation) {
        case 0: return a + b;
        case 1: return a - b;
        case 2: return a * b / 255;
        case 3: return b == 0 ? (a == 0 ? 0 : 255) : a * 255 / b;
        case 4: return std::abs(a - b);
        case 5: return std::min(a, b);
        default: return std::max(a, b);
    }
}

}  // namespace

class RGBMathCore final : public virtual ModuleCore {
public:
    RGBMathCore() {
        declareInt("first_channel", firstChannel_, 0);
        declareInt("second_channel", secondChannel_, 1);
        declareInt("operation", operation_, 1);
        declareText("scale", scale_, "1.0");
        declareText("offset", offset_, "0");
    }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        if (width < 1 || height < 1 || !isListIndex(firstChannel_, 3) || !isListIndex(secondChannel_, 3) ||
            !isListIndex(operation_, kOperationCount)) {
            return 1;
        }
        const float scale = std::clamp(resolveFloat(scale_.c_str()), 0.0f, 100.0f);
        const int offset = std::clamp(resolveInteger(offset_.c_str()), -255, 255);
        // Every pair of channel values maps to one grey value: a table of 256 x 256 entries.
        std::vector<unsigned char> table(256 * 256);
        for (int a = 0; a < 256; ++a) {
            for (int b = 0; b < 256; ++b) {
                const int value = static_cast<int>(combine(operation_, a, b) * scale) + offset;
                table[a * 256 + b] = static_cast<unsigned char>(std::clamp(value, 0, 255));
            }
        }
        const int first = kChannelByte[firstChannel_], second = kChannelByte[secondChannel_];
        const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
        for (std::size_t i = 0; i < bytes; i += 3) {
            std::memset(image + i, table[image[i + first] * 256 + image[i + second]], 3);
        }
        return 1;
    }

private:
    static bool isListIndex(int value, int count) { return value >= 0 && value < count; }

    int firstChannel_ = 0, secondChannel_ = 1, operation_ = 1;
    std::string scale_, offset_;
};

namespace {
constexpr const char* kInputs =
    "first_channel,list,0:Red;1:Green;2:Blue,First Channel,Options,The first channel of the operation\n"
    "second_channel,list,0:Red;1:Green;2:Blue,Second Channel,Options,The second channel of the operation\n"
    "operation,list,0:Add;1:Subtract;2:Multiply;3:Divide;4:Difference;5:Minimum;6:Maximum,Operation,Options,The arithmetic applied to the two channels\n"
    "scale,float,0.0;100.0,Scale,Options,The factor applied to the result\n"
    "offset,int,-255;255,Offset,Options,The value added to the result after scaling\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition RGBMathCoreDefinition = {
    "RGBMathCore", "Colors",
    "Combines two color channels of each pixel with an arithmetic operation and shows the result in gray.",
    "RGB_Math.php", kInputs, kOutputs, &createModule<RGBMathCore>};

}  // namespace oc::modules
