// Combine_RGB: adjusts the red, green and blue channels by separate gains and offsets.
// Byte 2 is red, byte 1 green, byte 0 blue. Each byte becomes trunc(byte x gain) + offset,
// clamped to 0..255, with the gain held to 0..10 and the offset to -255..255 (the catalog ranges);
// gains 1.0 and offsets 0 leave the image unchanged. One 256-entry table per channel.
#include <algorithm>
#include <array>

#include "core/module_definition.h"
#include "modules/color/color_spaces.h"
#include "modules/definitions.h"

namespace oc::modules {

namespace {

std::array<unsigned char, 256> channelTable(float gain, int offset) {
    const float g = gain >= 0.0f ? std::min(gain, 10.0f) : 0.0f;  // a gain that is no number counts as 0
    const int o = std::clamp(offset, -255, 255);
    std::array<unsigned char, 256> table{};
    for (int v = 0; v < 256; ++v) {
        table[v] = static_cast<unsigned char>(color::clampByte(static_cast<int>(static_cast<float>(v) * g) + o));
    }
    return table;
}

}  // namespace

class CombineRGBCore final : public virtual ModuleCore {
public:
    CombineRGBCore() {
        declareFloat("red_gain", redGain_, 1.0f);
        declareFloat("green_gain", greenGain_, 1.0f);
        declareFloat("blue_gain", blueGain_, 1.0f);
        declareInt("red_offset", redOffset_, 0);
        declareInt("green_offset", greenOffset_, 0);
        declareInt("blue_offset", blueOffset_, 0);
    }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        const std::array<unsigned char, 256> tables[3] = {channelTable(blueGain_, blueOffset_),
                                                          channelTable(greenGain_, greenOffset_),
                                                          channelTable(redGain_, redOffset_)};
        color::forEachPixel(image, color::pixelCount(width, height), [&tables](unsigned char* pixel) {
            for (int byte = 0; byte < 3; ++byte) pixel[byte] = tables[byte][pixel[byte]];
        });
        return 1;
    }

private:
    float redGain_ = 1.0f, greenGain_ = 1.0f, blueGain_ = 1.0f;
    int redOffset_ = 0, greenOffset_ = 0, blueOffset_ = 0;
};

namespace {
constexpr const char* kInputs =
    "red_gain,float,0.0;10.0,Red Gain,Gains,The factor the red channel is multiplied by (1.0 keeps it)\n"
    "green_gain,float,0.0;10.0,Green Gain,Gains,The factor the green channel is multiplied by (1.0 keeps it)\n"
    "blue_gain,float,0.0;10.0,Blue Gain,Gains,The factor the blue channel is multiplied by (1.0 keeps it)\n"
    "red_offset,int,-255;255,Red Offset,Offsets,The value added to the red channel after its gain\n"
    "green_offset,int,-255;255,Green Offset,Offsets,The value added to the green channel after its gain\n"
    "blue_offset,int,-255;255,Blue Offset,Offsets,The value added to the blue channel after its gain\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition CombineRGBCoreDefinition = {
    "CombineRGBCore", "Colors",
    "Adjusts the red, green and blue channels of the image by separate gains and offsets.",
    "Combine_RGB.php", kInputs, kOutputs, &createModule<CombineRGBCore>};

}  // namespace oc::modules
