// Color_Balance: balances the red, green and blue channels in shadows, midtones and highlights.
//
// Byte 2 is red, byte 1 green, byte 0 blue. Every channel goes through a 256-entry table:
// - Manual: each adjustment is a shift centred on 128 (128 changes nothing, 0 takes up to 128
//   away, 255 adds up to 127), weighted by tone: shadows fully at 0 fading out at 128, midtones
//   fully at 128 fading out at 0 and 255, highlights from 128 rising to full at 255.
// - Automatic: each channel's histogram gives its low and high ends (the values below which 1% and
//   above which 1% of the pixels lie); every channel is stretched linearly so that its ends meet
//   the common ends of the three channels (the darkest low end and the brightest high end), which
//   removes a colour cast. With "adjust_intensity" the common ends become 0 and 255. The gain of
//   a channel is held within 1 / (1 + max_contrast_adjust) .. 1 + max_contrast_adjust.
// With "preserve_intensity" every pixel is then scaled back to its former sum of bytes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/module_definition.h"
#include "modules/color/color_spaces.h"
#include "modules/definitions.h"

namespace oc::modules {

namespace {

using ChannelTable = std::array<unsigned char, 256>;

struct ToneShifts {
    int shadow, midtone, highlight;  // as set, 0..255; 128 is neutral
};

ChannelTable manualTable(ToneShifts shifts) {
    const int shadow = std::clamp(shifts.shadow, 0, 255) - 128;
    const int midtone = std::clamp(shifts.midtone, 0, 255) - 128;
    const int highlight = std::clamp(shifts.highlight, 0, 255) - 128;
    ChannelTable table{};
    for (int v = 0; v < 256; ++v) {
        const int shadowWeight = std::max(0, 128 - v);
        const int midtoneWeight = std::max(0, 128 - std::abs(v - 128));
        const int highlightWeight = std::max(0, v - 127);
        const int shift = (shadow * shadowWeight + midtone * midtoneWeight + highlight * highlightWeight) / 128;
        table[v] = static_cast<unsigned char>(color::clampByte(v + shift));
    }
    return table;
}

struct ChannelEnds {
    int low, high;
};

// The values below which and above which 1% of the pixels of one byte of every pixel lie.
ChannelEnds channelEnds(const unsigned char* image, std::size_t pixels, int byte) {
    std::array<std::size_t, 256> histogram{};
    for (std::size_t i = 0; i < pixels; ++i) ++histogram[image[3 * i + byte]];
    const std::size_t cut = pixels / 100;
    ChannelEnds ends{0, 255};
    for (std::size_t below = 0; ends.low < 255 && below + histogram[ends.low] <= cut; ++ends.low) below += histogram[ends.low];
    for (std::size_t above = 0; ends.high > 0 && above + histogram[ends.high] <= cut; --ends.high) above += histogram[ends.high];
    return ends;
}

ChannelTable stretchTable(ChannelEnds from, ChannelEnds to, int maxContrast) {
    const double limit = 1.0 + std::clamp(maxContrast, 0, 10);
    const double gain = from.high > from.low ? double(to.high - to.low) / (from.high - from.low) : 1.0;
    const double heldGain = std::clamp(gain, 1.0 / limit, limit);
    ChannelTable table{};
    for (int v = 0; v < 256; ++v) {
        table[v] = static_cast<unsigned char>(color::clampByte(static_cast<int>(std::lround(to.low + (v - from.low) * heldGain))));
    }
    return table;
}

// Scales a balanced pixel back to the sum of bytes it had before.
void restoreIntensity(const unsigned char* before, unsigned char* pixel) {
    const int sumBefore = before[0] + before[1] + before[2];
    const int sumAfter = pixel[0] + pixel[1] + pixel[2];
    if (sumAfter == 0) return;
    for (int byte = 0; byte < 3; ++byte) pixel[byte] = static_cast<unsigned char>(std::min(255, pixel[byte] * sumBefore / sumAfter));
}

}  // namespace

class ColorBalanceCore final : public virtual ModuleCore {
public:
    ColorBalanceCore() {
        declareInt("adjustment_mode", adjustmentMode_, 0);
        declareInt("max_contrast_adjust", maxContrastAdjust_, 2);
        declareBool("preserve_intensity", preserveIntensity_, false);
        declareBool("adjust_intensity", adjustIntensity_, false);
        declareInt("shadow_red_adjust", shadow_[2], 128);
        declareInt("shadow_green_adjust", shadow_[1], 128);
        declareInt("shadow_blue_adjust", shadow_[0], 128);
        declareInt("midtone_red_adjust", midtone_[2], 128);
        declareInt("midtone_green_adjust", midtone_[1], 128);
        declareInt("midtone_blue_adjust", midtone_[0], 128);
        declareInt("highlight_red_adjust", highlight_[2], 128);
        declareInt("highlight_green_adjust", highlight_[1], 128);
        declareInt("highlight_blue_adjust", highlight_[0], 128);
    }

    // `auxiliary` (one byte per image byte) keeps the input when intensities are restored.
    int process(unsigned char* image, void*, unsigned char* auxiliary, int width, int height, int) override {
        if (adjustmentMode_ != 0 && adjustmentMode_ != 1) return 1;  // no such mode: the image is left as it is
        const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        if (pixels == 0) return 1;
        std::array<ChannelTable, 3> tables = adjustmentMode_ == 0 ? automaticTables(image, pixels) : manualTables();
        if (preserveIntensity_) std::copy(image, image + 3 * pixels, auxiliary);
        for (std::size_t i = 0; i < pixels; ++i) {
            unsigned char* pixel = image + 3 * i;
            for (int byte = 0; byte < 3; ++byte) pixel[byte] = tables[byte][pixel[byte]];
            if (preserveIntensity_) restoreIntensity(auxiliary + 3 * i, pixel);
        }
        return 1;
    }

private:
    std::array<ChannelTable, 3> manualTables() const {
        std::array<ChannelTable, 3> tables;
        for (int byte = 0; byte < 3; ++byte) tables[byte] = manualTable({shadow_[byte], midtone_[byte], highlight_[byte]});
        return tables;
    }

    std::array<ChannelTable, 3> automaticTables(const unsigned char* image, std::size_t pixels) const {
        ChannelEnds ends[3];
        ChannelEnds common{255, 0};
        for (int byte = 0; byte < 3; ++byte) {
            ends[byte] = channelEnds(image, pixels, byte);
            common.low = std::min(common.low, ends[byte].low);
            common.high = std::max(common.high, ends[byte].high);
        }
        if (adjustIntensity_) common = {0, 255};
        std::array<ChannelTable, 3> tables;
        for (int byte = 0; byte < 3; ++byte) tables[byte] = stretchTable(ends[byte], common, maxContrastAdjust_);
        return tables;
    }

    int adjustmentMode_ = 0;
    int maxContrastAdjust_ = 2;
    bool preserveIntensity_ = false;
    bool adjustIntensity_ = false;
    // Indexed by byte: 0 blue, 1 green, 2 red.
    int shadow_[3] = {128, 128, 128};
    int midtone_[3] = {128, 128, 128};
    int highlight_[3] = {128, 128, 128};
};

namespace {
constexpr const char* kInputs =
    "adjustment_mode,list,0:Automatic;1:Manual,Adjustment Mode,Options,Automatic derives the adjustments from the channel histograms; Manual uses the values below\n"
    "max_contrast_adjust,int,0;10,Max Contrast Adjust,Options,The largest contrast change the automatic mode may apply\n"
    "preserve_intensity,bool,0:no;1:yes,Preserve Intensity,Options,Keep the brightness of each pixel while its color is balanced\n"
    "adjust_intensity,bool,0:no;1:yes,Adjust Intensity,Options,Also stretch the overall brightness of the image\n"
    "shadow_red_adjust,int,0;255,Red,Shadows,The manual red adjustment of the shadows\n"
    "shadow_green_adjust,int,0;255,Green,Shadows,The manual green adjustment of the shadows\n"
    "shadow_blue_adjust,int,0;255,Blue,Shadows,The manual blue adjustment of the shadows\n"
    "midtone_red_adjust,int,0;255,Red,Midtones,The manual red adjustment of the midtones\n"
    "midtone_green_adjust,int,0;255,Green,Midtones,The manual green adjustment of the midtones\n"
    "midtone_blue_adjust,int,0;255,Blue,Midtones,The manual blue adjustment of the midtones\n"
    "highlight_red_adjust,int,0;255,Red,Highlights,The manual red adjustment of the highlights\n"
    "highlight_green_adjust,int,0;255,Green,Highlights,The manual green adjustment of the highlights\n"
    "highlight_blue_adjust,int,0;255,Blue,Highlights,The manual blue adjustment of the highlights\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ColorBalanceCoreDefinition = {
    "ColorBalanceCore", "Colors",
    "",
    "Color_Balance.php", kInputs, kOutputs, &createModule<ColorBalanceCore>};

}  // namespace oc::modules
