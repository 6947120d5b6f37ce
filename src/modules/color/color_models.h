// Colour models that modules measure pixels in, from red, green and blue values 0 ... 255 (the
// caller says which byte is which).
#pragma once
#include <algorithm>
#include <cmath>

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

// CIE L*a*b* (D65 white) of an sRGB colour: L in 0 ... 100, a and b about -128 ... 127.
struct Lab {
    double l, a, b;
};

inline Lab labOf(int red, int green, int blue) {
    const auto linear = [](int v) {
        const double c = v / 255.0;
        return c > 0.04045 ? std::pow((c + 0.055) / 1.055, 2.4) : c / 12.92;
    };
    const double r = linear(red), g = linear(green), b = linear(blue);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

}  // namespace oc::color
