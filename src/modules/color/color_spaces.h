// The colour-space conversions the channel modules share: hue (HSV and HLS), the fixed-point YUV
// space (YUV_Channel and Negative), and sRGB to and from CIE XYZ (XYZ_Channel and Lab_Channel).
//
// Pixels are 3 bytes; which byte plays red is each module's choice, so these routines take and
// give red, green and blue by name. Results that become bytes are truncated, as the modules state.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace oc::color {

struct Rgb {
    int red, green, blue;
};

// Clamps to a byte.
constexpr int clampByte(int value) { return value < 0 ? 0 : (value > 255 ? 255 : value); }

// Writes one grey value into all three bytes of a pixel.
inline void writeGray(unsigned char* pixel, int value) {
    pixel[0] = pixel[1] = pixel[2] = static_cast<unsigned char>(value);
}

// Truncates toward zero and clamps to a byte.
inline int truncatedByte(double value) {
    return value <= 0.0 ? 0 : (value >= 255.0 ? 255 : static_cast<int>(value));
}

// Writes a pixel's three bytes.
inline void writeBytes(unsigned char* pixel, int byte0, int byte1, int byte2) {
    pixel[0] = static_cast<unsigned char>(byte0);
    pixel[1] = static_cast<unsigned char>(byte1);
    pixel[2] = static_cast<unsigned char>(byte2);
}

// Writes a colour into a pixel whose byte 2 is red and byte 0 blue.
inline void writeBgr(unsigned char* pixel, const Rgb& rgb) { writeBytes(pixel, rgb.blue, rgb.green, rgb.red); }

inline std::size_t pixelCount(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// Calls rule(pixel) for each of `pixels` pixels.
template <class PixelRule>
void forEachPixel(unsigned char* image, std::size_t pixels, PixelRule rule) {
    for (std::size_t i = 0; i < pixels; ++i) rule(image + 3 * i);
}

// ---- Hue ---------------------------------------------------------------------------------------

// A hue held exactly: H / 60 degrees = sixths / span, with 0 <= sixths < 6 * span. Hues arrive
// as fractions of the colour's spread (span = max - min) or of 255 (a hue byte), so keeping the
// fraction lets every result truncate the exact value.
struct Hue {
    int sixths;
    int span;
};

// The hue of a colour, red tested first for the maximum, then green; grey has hue 0.
Hue hueOf(int red, int green, int blue);
// The hue a byte holds, 0..255 standing for 0..360 degrees; 360 is the same hue as 0.
Hue hueOfByte(int byte);
// trunc(H * 255 / 360).
int hueByte(Hue hue);

// The hue-to-colour ramp: the value, between `low` and `high`, that a colour channel takes at
// `hue` turned by `turnSextants` sixths of the circle (rising over the first sextant, `high` over
// the next two, falling over the fourth, `low` over the last two). Returned as the numerator of
// a fraction over hue.span.
std::int64_t hueRamp(Hue hue, int turnSextants, std::int64_t low, std::int64_t high);

// The fully saturated, full-value colour of a hue: red at +120 degrees, green at the hue, blue at
// -120 degrees of the ramp from 0 to 255.
Rgb pureHueColor(Hue hue);
// Rewrites a pixel whose byte 0 is red and byte 2 blue as the pure colour of its hue.
void writePureHue(unsigned char* pixel);

// ---- Fixed-point YUV (BT.601, full range, x 1024) -----------------------------------------------

struct Yuv {
    int y, u, v;  // 0..255 each, chroma centred on 128
};

// Y = (306 R + 601 G + 116 B + 512) >> 10; U = ((512 B - 172 R - 339 G) >> 10) + 128;
// V = ((512 R - 429 G - 83 B) >> 10) + 128. The chroma sums lie within -128..127 after the shift,
// so no clamping is needed.
Yuv yuvFromRgb(int red, int green, int blue);
// R = Y + 1436 V' / 1024, G = Y - (352 U' + 731 V') / 1024, B = Y + 1815 U' / 1024 with the chroma
// taken from 128, each quotient rounded to nearest, clamped.
Rgb rgbFromYuv(int y, int u, int v);

// ---- sRGB and CIE XYZ --------------------------------------------------------------------------

// sRGB companding undone: byte / 255 made linear (0..1), one entry per byte.
const std::array<double, 256>& linearSrgb();

struct Xyz {
    double x, y, z;  // percent: white is (95.05, 100, 108.9)
};

Xyz xyzFromRgb(int red, int green, int blue);
// The inverse matrix and companding; each channel scaled to 0..255, truncated and clamped.
Rgb rgbFromXyz(const Xyz& xyz);

// ---- CIE L*a*b* (D65 white) --------------------------------------------------------------------

struct Lab {
    double l, a, b;  // L 0..100, a and b about -128..127
};

Lab labFromRgb(int red, int green, int blue);
// Through XYZ back to a colour, as rgbFromXyz.
Rgb rgbFromLab(const Lab& lab);

}  // namespace oc::color
