/*
 * Looks up colours on piecewise-linear scales. colorOnScale by keys clamps the level, walks to the
 * first key whose level is not below it, and interpolates each channel between that key and the
 * one before. The Scale overload only picks one of five key tables, and unknown values fall back
 * to grey.
 */
#include "modules/color/color_scales.h"

#include <algorithm>

namespace oc::color {

namespace {

constexpr ScaleKey kRainbow[] = {{0, 0, 0, 255}, {64, 0, 255, 255}, {128, 0, 255, 0}, {191, 255, 255, 0}, {255, 255, 0, 0}};
constexpr ScaleKey kHeat[] = {{0, 0, 0, 0}, {85, 255, 0, 0}, {170, 255, 255, 0}, {255, 255, 255, 255}};
constexpr ScaleKey kJet[] = {{0, 0, 0, 128},    {32, 0, 0, 255}, {96, 0, 255, 255},
                             {160, 255, 255, 0}, {224, 255, 0, 0}, {255, 128, 0, 0}};
constexpr ScaleKey kOcean[] = {{0, 0, 0, 32}, {128, 0, 64, 160}, {192, 64, 192, 224}, {255, 224, 255, 255}};
constexpr ScaleKey kGray[] = {{0, 0, 0, 0}, {255, 255, 255, 255}};

unsigned char between(int a, int b, int offset, int span) { return static_cast<unsigned char>(a + (b - a) * offset / span); }

}  // namespace

PixelColor colorOnScale(std::span<const ScaleKey> keys, int level) {
    level = std::clamp(level, 0, 255);
    // Starting at 1 keeps keys[k - 1] valid, and the loop stops at the last key. With the grey
    // keys, level 100 gives k = 1, offset 100 and each channel 255 x 100 / 255 = 100.
    std::size_t k = 1;
    while (k + 1 < keys.size() && keys[k].level < level) ++k;
    const ScaleKey& a = keys[k - 1];
    const ScaleKey& b = keys[k];
    const int span = b.level - a.level, offset = level - a.level;
    return {between(a.blue, b.blue, offset, span), between(a.green, b.green, offset, span),
            between(a.red, b.red, offset, span)};
}

PixelColor colorOnScale(Scale scale, int level) {
    switch (scale) {
        case Scale::kRainbow: return colorOnScale(kRainbow, level);
        case Scale::kHeat: return colorOnScale(kHeat, level);
        case Scale::kJet: return colorOnScale(kJet, level);
        case Scale::kOcean: return colorOnScale(kOcean, level);
        default: return colorOnScale(kGray, level);
    }
}

}  // namespace oc::color
