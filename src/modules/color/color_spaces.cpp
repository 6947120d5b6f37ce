/*
 * Implements the shared colour conversions: hue as an exact fraction of sextants, from which
 * hueRamp builds each channel of a pure hue colour, and fixed-point YUV in both directions. It
 * also converts sRGB to XYZ through a table of linear values built on first use. L*a*b* is layered
 * on XYZ, so rgbFromLab ends in rgbFromXyz's truncating, clamping path.
 */
#include "modules/color/color_spaces.h"

#include <algorithm>
#include <cmath>

#include "modules/color/hue_rules.h"

namespace oc::color {

// ---- Hue ---------------------------------------------------------------------------------------

Hue hueOf(int red, int green, int blue) {
    const HueRange range = hueRange(red, green, blue);
    return {range.sixths, range.span};
}

// Byte 85 gives sixths 510 over span 255, which is two sextants or 120 degrees; byte 255 wraps to
// 0.
Hue hueOfByte(int byte) { return {(6 * byte) % (6 * 255), 255}; }

int hueByte(Hue hue) { return exactQuotient(255 * hue.sixths, 6 * hue.span); }

std::int64_t hueRamp(Hue hue, int turnSextants, std::int64_t low, std::int64_t high) {
    const int circle = 6 * hue.span;
    // The double modulo keeps negative turns inside 0 ... circle - 1, and within is the position
    // inside the sextant.
    const int turned = ((hue.sixths + turnSextants * hue.span) % circle + circle) % circle;
    const int sextant = turned / hue.span;
    const int within = turned - sextant * hue.span;
    switch (sextant) {
        case 0: return low * hue.span + (high - low) * within;
        case 1:
        case 2: return high * hue.span;
        case 3: return low * hue.span + (high - low) * (hue.span - within);
        default: return low * hue.span;
    }
}

Rgb pureHueColor(Hue hue) {
    const auto channel = [&](int turn) { return exactQuotient(static_cast<int>(hueRamp(hue, turn, 0, 255)), hue.span); };
    // For byte hue 85 (sixths 510, span 255), red's turn 2 lands in sextant 4 and gives 0, and
    // green sits in sextant 2 at 255. Blue's turn -2 lands at the start of sextant 0 and gives 0,
    // so the result is pure green.
    return {channel(2), channel(0), channel(-2)};
}

void writePureHue(unsigned char* pixel) {
    const Rgb rgb = pureHueColor(hueOf(pixel[0], pixel[1], pixel[2]));
    writeBytes(pixel, rgb.red, rgb.green, rgb.blue);
}

// ---- Fixed-point YUV ---------------------------------------------------------------------------

Yuv yuvFromRgb(int red, int green, int blue) {
    // Adding 512, half of 1024, rounds the luma to nearest; the chroma shifts carry no such term.
    return {(306 * red + 601 * green + 116 * blue + 512) >> 10,
            ((512 * blue - 172 * red - 339 * green) >> 10) + 128,
            ((512 * red - 429 * green - 83 * blue) >> 10) + 128};
}

Rgb rgbFromYuv(int y, int u, int v) {
    const int cb = u - 128;
    const int cr = v - 128;
    return {clampByte(y + ((1436 * cr + 512) >> 10)), clampByte(y - ((352 * cb + 731 * cr + 512) >> 10)),
            clampByte(y + ((1815 * cb + 512) >> 10))};
}

// ---- sRGB and CIE XYZ --------------------------------------------------------------------------

namespace {
std::array<double, 256> makeLinearSrgb() {
    std::array<double, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        const double c = byte / 255.0;
        table[byte] = c > 0.04045 ? std::pow((c + 0.055) / 1.055, 2.4) : c / 12.92;
    }
    return table;
}

int companded(double linear) {
    // Negative values from out-of-gamut XYZ end as 0, and values above 1 end as 255, through
    // truncatedByte.
    const double c = linear > 0.0031308 ? 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055 : 12.92 * linear;
    return truncatedByte(c * 255.0);
}
}  // namespace

const std::array<double, 256>& linearSrgb() {
    static const std::array<double, 256> table = makeLinearSrgb();
    return table;
}

Xyz xyzFromRgb(int red, int green, int blue) {
    const std::array<double, 256>& linear = linearSrgb();
    const double r = linear[red], g = linear[green], b = linear[blue];
    // Rows are scaled by 100 so results are in percent: white, with each linear value 1, gives Y =
    // 21.26 + 71.52 + 7.22 = 100.
    return {41.24 * r + 35.76 * g + 18.05 * b, 21.26 * r + 71.52 * g + 7.22 * b, 1.93 * r + 11.92 * g + 95.05 * b};
}

Rgb rgbFromXyz(const Xyz& xyz) {
    const double r = 0.032406 * xyz.x - 0.015372 * xyz.y - 0.004986 * xyz.z;
    const double g = -0.009689 * xyz.x + 0.018758 * xyz.y + 0.000415 * xyz.z;
    const double b = 0.000557 * xyz.x - 0.00204 * xyz.y + 0.01057 * xyz.z;
    return {companded(r), companded(g), companded(b)};
}

namespace {

// The D65 white point, in percent.
constexpr double kWhiteX = 95.047, kWhiteY = 100.0, kWhiteZ = 108.883;
constexpr double kLinearBelow = 0.008856;

double labF(double t) { return t > kLinearBelow ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; }

double labFInverse(double f) {
    const double cube = f * f * f;
    return cube > kLinearBelow ? cube : (f - 16.0 / 116.0) / 7.787;
}

}  // namespace

Lab labFromRgb(int red, int green, int blue) {
    const Xyz xyz = xyzFromRgb(red, green, blue);
    const double fx = labF(xyz.x / kWhiteX), fy = labF(xyz.y / kWhiteY), fz = labF(xyz.z / kWhiteZ);
    // White has fy = 1 and so L = 100; black has fy = 16/116 and so L = 0.
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

Rgb rgbFromLab(const Lab& lab) {
    const double fy = (lab.l + 16.0) / 116.0;
    const double fx = fy + lab.a / 500.0;
    const double fz = fy - lab.b / 200.0;
    return rgbFromXyz({kWhiteX * labFInverse(fx), kWhiteY * labFInverse(fy), kWhiteZ * labFInverse(fz)});
}

}  // namespace oc::color
