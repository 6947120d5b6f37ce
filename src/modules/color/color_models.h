// Colour measures that modules judge pixels by, from red, green and blue values 0 ... 255 (the
// caller says which byte is which); CIE L*a*b* is color_spaces.h's labFromRgb.
#pragma once
#include <algorithm>

#include "modules/color/color_spaces.h"

namespace oc::color {

// Hue in degrees [0, 360), saturation and value in 0 ... 1 (hue and saturation 0 for greys).
struct Hsv {
    double hue, saturation, value;
};

inline Hsv hsvOf(int red, int green, int blue) {
    const int high = std::max({red, green, blue}), low = std::min({red, green, blue});
    if (high == low) return {0.0, 0.0, high / 255.0};
    const Hue hue = hueOf(red, green, blue);
    return {60.0 * hue.sixths / hue.span, static_cast<double>(high - low) / high, high / 255.0};
}

// The chroma of full-range BT.601 YCbCr, centred on 128.
struct Chroma {
    double cb, cr;
};

inline Chroma chromaOf(int red, int green, int blue) {
    return {128 - 0.168736 * red - 0.331264 * green + 0.5 * blue, 128 + 0.5 * red - 0.418688 * green - 0.081312 * blue};
}

}  // namespace oc::color
