// Normalize: stretches the intensities of the image to use the full range from black to white.
//
// The levels are stretched linearly so that a low level l becomes 0 and a high level h becomes 255:
// v -> clamp(floor((v - l) x 255 / (h - l)), 0, 255). l is the smallest level at which more than
// "low_clip" percent of the values lie at or below it, h the largest level at which more than
// "high_clip" percent lie at or above it (both clips 0: the darkest and brightest values). "Together"
// measures l and h once over the bytes of all three channels and keeps the colours' balance; "Each
// Channel" measures and stretches every byte position (channel) on its own. A flat channel (h <= l)
// is left unchanged; a channels value outside the list leaves the image unchanged.
#include <algorithm>
#include <array>
#include <cstdint>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "vars/value_text.h"

namespace oc::modules {

namespace {

using LevelCounts = std::array<std::uint64_t, 256>;

struct Stretch {
    int low, high;
};

// l and h of the counts: `lowCut` and `highCut` values may lie below l and above h.
Stretch stretchOf(const LevelCounts& counts, double lowCut, double highCut) {
    Stretch s{0, 255};
    double seen = 0;
    while (s.low < 255 && (seen += counts[s.low]) <= lowCut) ++s.low;
    seen = 0;
    while (s.high > 0 && (seen += counts[s.high]) <= highCut) --s.high;
    return s;
}

void buildTable(const Stretch& s, unsigned char* table) {
    for (int v = 0; v < 256; ++v) {
        table[v] = s.high <= s.low ? static_cast<unsigned char>(v)
                                   : static_cast<unsigned char>(std::clamp((v - s.low) * 255 / (s.high - s.low), 0, 255));
    }
}

}  // namespace

class NormalizeCore final : public virtual ModuleCore {
public:
    NormalizeCore() {
        declareInt("channels", channels_, 0);
        declareText("low_clip", lowClip_, "0.0");
        declareText("high_clip", highClip_, "0.0");
    }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        if (width < 1 || height < 1 || (channels_ != 0 && channels_ != 1)) return 1;
        const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
        LevelCounts counts[3] = {};
        for (std::size_t i = 0; i < bytes; i += 3) {
            ++counts[0][image[i]];
            ++counts[1][image[i + 1]];
            ++counts[2][image[i + 2]];
        }
        const double lowPercent = std::clamp(static_cast<double>(resolveFloat(lowClip_.c_str())), 0.0, 50.0);
        const double highPercent = std::clamp(static_cast<double>(resolveFloat(highClip_.c_str())), 0.0, 50.0);
        unsigned char tables[3][256];
        if (channels_ == 0) {
            LevelCounts all = {};
            for (int v = 0; v < 256; ++v) all[v] = counts[0][v] + counts[1][v] + counts[2][v];
            const double values = static_cast<double>(bytes);
            buildTable(stretchOf(all, values * lowPercent / 100, values * highPercent / 100), tables[0]);
            std::copy_n(tables[0], 256, tables[1]);
            std::copy_n(tables[0], 256, tables[2]);
        } else {
            const double values = static_cast<double>(bytes / 3);
            for (int k = 0; k < 3; ++k) {
                buildTable(stretchOf(counts[k], values * lowPercent / 100, values * highPercent / 100), tables[k]);
            }
        }
        for (std::size_t i = 0; i < bytes; i += 3) {
            for (int k = 0; k < 3; ++k) image[i + k] = tables[k][image[i + k]];
        }
        return 1;
    }

private:
    int channels_ = 0;
    std::string lowClip_, highClip_;
};

namespace {
constexpr const char* kInputs =
    "channels,list,0:Together;1:Each Channel,Channels,Options,Whether the channels are stretched together or each on its own\n"
    "low_clip,float,0.0;50.0,Low Clip,Options,The percentage of darkest pixels that become black\n"
    "high_clip,float,0.0;50.0,High Clip,Options,The percentage of brightest pixels that become white\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition NormalizeCoreDefinition = {
    "NormalizeCore", "Colors",
    "Stretches the intensities of the image to use the full range from black to white.",
    "Normalize.php", kInputs, kOutputs, &createModule<NormalizeCore>};

}  // namespace oc::modules
