// Colour models that modules measure pixels in, from red, green and blue values 0 ... 255 (the
// caller says which byte is which).
#pragma once
#include <algorithm>

namespace oc::color {

// Hue in degrees [0, 360), saturation and value in 0 ... 1 (hue and saturation 0 for greys).
struct Hsv {
    double hue, saturation, value;
};

inline Hsv hsvOf(int red, int green, int blue) {
    const int high = std::max({red, green, blue}), low = std::min({red, green, blue});
    const double spread = high - low;
    if (high == 0 || spread == 0) return {0.0, 0.0, high / 255.0};
    double hue;
    if (high == red) {
        hue = (green - blue) / spread;
    } else if (high == green) {
        hue = 2 + (blue - red) / spread;
    } else {
        hue = 4 + (red - green) / spread;
    }
    hue *= 60;
    if (hue < 0) hue += 360;
    return {hue, spread / high, high / 255.0};
}

// The chroma of full-range BT.601 YCbCr, centred on 128.
struct Chroma {
    double cb, cr;
};

inline Chroma chromaOf(int red, int green, int blue) {
    return {128 - 0.168736 * red - 0.331264 * green + 0.5 * blue, 128 + 0.5 * red - 0.418688 * green - 0.081312 * blue};
}

}  // namespace oc::color
