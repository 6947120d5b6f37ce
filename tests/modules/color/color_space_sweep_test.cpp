// Every channel of every colour-space module, over all 2^24 colours, against the conversion
// formulas written out plainly here (in floating point where the module works in exact integers).
// Builds without NDEBUG (the sanitizer runs) take every 7th colour to stay quick. The sweeps run
// on the paths this processor picks; the modules with AVX2 paths are also held to their formulas
// on both paths on random images and the bundled photograph.
#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>

#include "modules/blob/module_runner.h"
#include "modules/fast_and_plain.h"
#include "modules/sample_photo.h"

namespace oc::testing {
namespace {

using Bytes = std::array<int, 3>;  // bytes 0, 1, 2 of a pixel

#ifdef NDEBUG
// Release builds step by 1, so each of the 16777216 colours is run through the module.
constexpr std::uint32_t kColorStep = 1;
#else
// With step 7 the sweep tests colours 0, 7, …, 16777215, which is 2396746 colours including the
// very last one.
constexpr std::uint32_t kColorStep = 7;
#endif
// The exclusive upper bound on colour values, one past 0xFFFFFF.
constexpr std::uint32_t kColors = 1u << 24;
// Pixels per module call; each batch is one row of this width and height 1, and the last batch may
// be shorter.
constexpr int kRowPixels = 4096;

// Runs the module on every colour (byte 0 = low bits), kRowPixels at a time, and compares each
// pixel with expected(byte0, byte1, byte2). Reports the first few differences.
template <class Expected>
void sweepAllColors(ModuleRunner& module, Expected expected) {
    // The same row buffer is reused for every batch; only its first count pixels are passed to the
    // module.
    Pixels row(static_cast<std::size_t>(kRowPixels) * 3);
    // Remembers the colour written into each slot, because the module overwrites row in place
    // before the comparison.
    std::array<std::uint32_t, kRowPixels> colors{};
    int failures = 0;
    // Both loops stop once five mismatches have been reported; next is advanced only by the inner
    // loop.
    for (std::uint32_t next = 0; next < kColors && failures < 5;) {
        int count = 0;
        // Fills one batch; with step 1 each batch holds 4096 consecutive colours, so the whole
        // sweep takes 4096 module runs.
        for (; count < kRowPixels && next < kColors; ++count, next += kColorStep) {
            colors[count] = next;
            // Byte 0 takes the low bits and byte 2 the high bits; colour 0x0A0B0C becomes bytes
            // 12, 11, 10.
            row[3 * count] = static_cast<unsigned char>(next);
            row[3 * count + 1] = static_cast<unsigned char>(next >> 8);
            row[3 * count + 2] = static_cast<unsigned char>(next >> 16);
        }
        // ASSERT_EQ leaves sweepAllColors at once if the run does not return 1.
        ASSERT_EQ(module.run(row, count, 1), 1);
        for (int i = 0; i < count && failures < 5; ++i) {
            const std::uint32_t c = colors[i];
            // The expected value is computed from the bytes decoded from the colour, in the same
            // order they were written.
            const Bytes want = expected(int(c & 255), int((c >> 8) & 255), int(c >> 16));
            const Bytes got{row[3 * i], row[3 * i + 1], row[3 * i + 2]};
            if (got != want) {
                ++failures;
                ADD_FAILURE() << "colour (" << (c & 255) << "," << ((c >> 8) & 255) << "," << (c >> 16) << "): got ("
                              << got[0] << "," << got[1] << "," << got[2] << ") want (" << want[0] << "," << want[1]
                              << "," << want[2] << ")";
            }
        }
    }
}

Bytes gray(int v) { return {v, v, v}; }

// The formulas below give exact rationals that double arithmetic may land just under; the tiny
// lift keeps truncation on the exact side (no such rational lies closer than 1e-8 below an integer).
int truncated(double v) { return static_cast<int>(v + 1e-9); }
// Clamping the double to [-1, 256] before the int cast keeps the cast in range; -0.5 gives 0 and
// 300 gives 255. Unlike truncated, it adds no lift.
int truncatedClamped(double v) { return std::clamp(static_cast<int>(std::clamp(v, -1.0, 256.0)), 0, 255); }

// ---- HSV and HLS ---------------------------------------------------------------------------------

// Hue in degrees, red tested first for the maximum; 0 for grey.
double hueDegrees(int r, int g, int b) {
    // Grey pixels have d equal to 0 and return hue 0 before any division.
    const double max = std::max({r, g, b}), min = std::min({r, g, b}), d = max - min;
    if (d == 0) return 0;
    const double rc = (max - r) / d, gc = (max - g) / d, bc = (max - b) / d;
    // r is tested first, so a tie between red and green as the maximum uses red's formula. For
    // (255, 255, 0): bc 1 and gc 0 give h = 1, which becomes 60 degrees.
    double h = r == max ? bc - gc : g == max ? 2 + rc - bc : 4 + gc - rc;
    h *= 60;
    // h is negative only when r is the maximum and g is below b. (255, 0, 255) gives -60, which is
    // wrapped to 300.
    if (h < 0) h += 360;
    if (h > 360) h -= 360;
    return h;
}

// The hue-to-colour ramp from m1 to m2 at h degrees (taken modulo 360).
double hueRamp(double m1, double m2, double h) {
    // Adding 720 lets arguments down to -720 wrap into [0, 360). pureHue passes arguments as low
    // as -120.
    h = std::fmod(h + 720.0, 360.0);
    // The ramp rises from m1 over 0 to 60 degrees, holds m2 up to 180, falls back over 180 to 240,
    // and stays at m1 after that.
    if (h < 60) return m1 + (m2 - m1) * h / 60;
    if (h < 180) return m2;
    if (h < 240) return m1 + (m2 - m1) * (240 - h) / 60;
    return m1;
}

// Returns the fully saturated colour at full brightness, with byte 0 taken at h + 120 and byte 2
// at h - 120. Hue 0 gives (255, 0, 0).
Bytes pureHue(double h) {
    return {truncated(255 * hueRamp(0, 1, h + 120)), truncated(255 * hueRamp(0, 1, h)),
            truncated(255 * hueRamp(0, 1, h - 120))};
}

// In the HSV and HLS formulas, r, g and b are bytes 0, 1 and 2.
Bytes hsvExpected(int channel, int r, int g, int b) {
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    const double v = max / 255, s = max == min ? 0 : (max - min) / max, h = hueDegrees(r, g, b);
    switch (channel) {
        case 0: return pureHue(h);
        case 1: return gray(truncated(v * 255));
        case 2: return gray(truncated(s * 255));
        // Channel 3 packs value into byte 0, saturation into byte 1, and hue scaled from 360
        // degrees to 255 into byte 2.
        case 3: return {truncated(v * 255), truncated(s * 255), truncated(h * 255 / 360)};
        case 4: return gray(truncated(h * 255 / 360));
    }
    // 5: byte 2 hue, byte 1 saturation, byte 0 value.
    const double hue = std::fmod(b * 360.0 / 255, 360.0), sat = g / 255.0, val = r / 255.0;
    if (sat == 0) return gray(truncated(val * 255));
    // The 1e-12 lift sends a hue that double arithmetic puts a hair below a sector boundary into
    // the next sector. The max on f keeps f from going slightly negative.
    const int i = static_cast<int>(std::floor(hue / 60 + 1e-12));
    const double f = std::max(0.0, hue / 60 - i);
    const double p = val * (1 - sat), q = val * (1 - sat * f), t = val * (1 - sat * (1 - f));
    const double rows[6][3] = {{val, t, p}, {q, val, p}, {p, val, t}, {p, q, val}, {t, p, val}, {val, p, q}};
    // The min keeps the index within the six rows. Hue 0, saturation 1, value 1 give p 0, q 1, t
    // 0, so row 0 yields (255, 0, 0).
    const double* c = rows[std::min(i, 5)];
    return {truncated(255 * c[0]), truncated(255 * c[1]), truncated(255 * c[2])};
}

Bytes hlsExpected(int channel, int r, int g, int b) {
    const double max = std::max({r, g, b}), min = std::min({r, g, b}), d = max - min;
    // Lightness divides by 512, so white gives l = 510/512 and channel 1 reads 254.
    const double l = (max + min) / 512;
    // The denominator depends on whether l is above one half. (255, 0, 0) has max + min = 255, so
    // l < 0.5 and s = 255/255 = 1.
    const double s = d == 0 ? 0 : l <= 0.5 ? d / (max + min) : d / (512 - max - min);
    const double h = hueDegrees(r, g, b);
    switch (channel) {
        case 0: return pureHue(h);
        case 1: return gray(truncated(l * 255));
        case 2: return gray(truncated(s * 255));
        case 3: return {truncated(s * 255), truncated(l * 255), truncated(h * 255 / 360)};
        case 4: return gray(truncated(h * 255 / 360));
    }
    // 5: byte 2 hue, byte 1 lightness, byte 0 saturation.
    const double hue = b * 360.0 / 255, light = g / 255.0, sat = r / 255.0;
    if (sat == 0) return gray(truncated(light * 255));
    // Lightness 0.5 and saturation 1 give m2 = 1 and m1 = 0, which is the pure hue.
    const double m2 = light <= 0.5 ? light * (1 + sat) : light + sat - light * sat;
    const double m1 = 2 * light - m2;
    return {truncated(255 * hueRamp(m1, m2, hue + 120)), truncated(255 * hueRamp(m1, m2, hue)),
            truncated(255 * hueRamp(m1, m2, hue - 120))};
}

// ---- YUV, YCbCr, YIQ, CMYK (byte 2 is red) ---------------------------------------------------------

Bytes yuvExpected(int channel, int b0, int b1, int b2) {
    // Inverse YUV in fixed point, with coefficients in 1024ths; the +512 rounds before the shift.
    // y = u = v = 128 gives (128, 128, 128).
    const auto toRgb = [](int y, int u, int v) {
        return Bytes{std::clamp(y + ((1815 * (u - 128) + 512) >> 10), 0, 255),
                     std::clamp(y - ((352 * (u - 128) + 731 * (v - 128) + 512) >> 10), 0, 255),
                     std::clamp(y + ((1436 * (v - 128) + 512) >> 10), 0, 255)};
    };
    // Channel 5 reads Y from byte 2, U from byte 1 and V from byte 0.
    if (channel == 5) return toRgb(b2, b1, b0);
    const int R = b2, G = b1, B = b0;
    // The Y coefficients sum to 1023, so white gives (260865 + 512) >> 10 = 255.
    const int y = (306 * R + 601 * G + 116 * B + 512) >> 10;
    // For grey v, 512 - 172 - 339 = 1 leaves a term of v, and (v >> 10) is 0, so u is exactly 128.
    // In the V formula the coefficients cancel to 0.
    const int u = ((512 * B - 172 * R - 339 * G) >> 10) + 128;
    const int v = ((512 * R - 429 * G - 83 * B) >> 10) + 128;
    switch (channel) {
        case 0: return gray(y);
        case 1: return gray(u);
        case 2: return gray(v);
        // Channel 3 shows only the chroma, at a fixed luma of 128.
        case 3: return toRgb(128, u, v);
        default: return {v, u, y};
    }
}

Bytes ycbcrExpected(int channel, int b0, int b1, int b2) {
    const auto toRgb = [](float y, float cb, float cr) {
        const float r = y + 1.4022f * (cr - 128.0f);
        const float b = y + 1.771f * (cb - 128.0f);
        // g is recovered by solving the luma equation for green.
        const float g = (y - 0.299f * r - 0.114f * b) / 0.587f;
        return Bytes{truncatedClamped(b), truncatedClamped(g), truncatedClamped(r)};
    };
    if (channel == 5) return toRgb(float(b2), float(b1), float(b0));
    const float R = float(b2), G = float(b1), B = float(b0);
    const float y = 0.299f * R + 0.587f * G + 0.114f * B;
    const float cb = (B - y) / 1.771f + 128.0f, cr = (R - y) / 1.4022f + 128.0f;
    switch (channel) {
        case 0: return gray(truncatedClamped(y));
        case 1: return gray(truncatedClamped(cb));
        case 2: return gray(truncatedClamped(cr));
        // Like YUV channel 3, this shows only the chroma at luma 128.
        case 3: return toRgb(128.0f, cb, cr);
        default: return {truncatedClamped(cr), truncatedClamped(cb), truncatedClamped(y)};
    }
}

// Each term is rounded separately after scaling by 1024; fixed(0.299, 255) = lround(78074.88) =
// 78075.
int fixed(double coefficient, int v) { return static_cast<int>(std::lround(coefficient * v * 1024.0)); }
// Divides by 1024 and rounds to nearest, with halves rounded up: units(512) is 1 and units(511) is
// 0.
int units(int sum) { return (sum + 512) >> 10; }

Bytes yiqExpected(int channel, int b0, int b1, int b2) {
    // Channel 4 is the inverse, with y from byte 2 and i and q from bytes 1 and 0, each centred on
    // 128.
    if (channel == 4) {
        const int y = b2, i = b1 - 128, q = b0 - 128;
        return {std::clamp(y + units(fixed(-1.106, i) + fixed(1.703, q)), 0, 255),
                std::clamp(y + units(fixed(-0.272, i) + fixed(-0.647, q)), 0, 255),
                std::clamp(y + units(fixed(0.956, i) + fixed(0.621, q)), 0, 255)};
    }
    const int R = b2, G = b1, B = b0;
    // For white the three terms are 78075 + 153277 + 29768 = 261120, and units gives 255.
    const int y = std::clamp(units(fixed(0.299, R) + fixed(0.587, G) + fixed(0.114, B)), 0, 255);
    const int i = std::clamp(units(fixed(0.596, R) + fixed(-0.274, G) + fixed(-0.322, B)) + 128, 0, 255);
    const int q = std::clamp(units(fixed(0.211, R) + fixed(-0.523, G) + fixed(0.312, B)) + 128, 0, 255);
    switch (channel) {
        case 0: return gray(y);
        case 1: return gray(i);
        case 2: return gray(q);
        default: return {q, i, y};
    }
}

// Bytes 0 and 1 of (100, 100, 200) give c 55, m 155, y 155 and k 55, so the magenta channel reads
// (155 - 55) × 255 / 200 = 127.
Bytes cmykExpected(int channel, int b0, int b1, int b2) {
    const int c = 255 - b2, m = 255 - b1, y = 255 - b0;
    const int k = std::min({c, m, y, 255});
    // A black pixel has k = 255 and returns 0 inks, which avoids dividing by zero.
    const auto ink = [k](int v) { return k == 255 ? 0 : (v - k) * 255 / (255 - k); };
    switch (channel) {
        case 0: return gray(ink(c));
        case 1: return gray(ink(m));
        case 2: return gray(ink(y));
        case 3: return gray(k);
        // Channel 4 puts yellow ink in byte 0, magenta in byte 1 and cyan in byte 2.
        default: return {ink(y), ink(m), ink(c)};
    }
}

// ---- XYZ and Lab (byte 2 is red) -------------------------------------------------------------------

double linearized(int byte) {
    // Decodes an sRGB byte to a linear value from 0 to 1.
    const double c = byte / 255.0;
    return c > 0.04045 ? std::pow((c + 0.055) / 1.055, 2.4) : c / 12.92;
}

// The 256 linearised values are built once, on first use, so the sweep over 2^24 colours does not
// call pow for every pixel.
const std::array<double, 256>& linearTable() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int v = 0; v < 256; ++v) t[v] = linearized(v);
        return t;
    }();
    return table;
}

struct Xyz {
    double x, y, z;
};

// Y is scaled so that white gives 100, since 21.26 + 71.52 + 7.22 = 100.
Xyz xyzOf(int R, int G, int B) {
    const auto& lin = linearTable();
    const double r = lin[R], g = lin[G], b = lin[B];
    return {41.24 * r + 35.76 * g + 18.05 * b, 21.26 * r + 71.52 * g + 7.22 * b, 1.93 * r + 11.92 * g + 95.05 * b};
}

// The inverse matrix expects XYZ on that 0 to 100 scale. Its results are companded to sRGB and
// returned as blue, green, red.
Bytes bgrFromXyz(double x, double y, double z) {
    const auto companded = [](double c) {
        return truncatedClamped(255 * (c > 0.0031308 ? 1.055 * std::pow(c, 1 / 2.4) - 0.055 : 12.92 * c));
    };
    const double r = 0.032406 * x - 0.015372 * y - 0.004986 * z;
    const double g = -0.009689 * x + 0.018758 * y + 0.000415 * z;
    const double b = 0.000557 * x - 0.00204 * y + 0.01057 * z;
    return {companded(b), companded(g), companded(r)};
}

Bytes xyzExpected(int channel, int b0, int b1, int b2) {
    // Channel 4 passes the byte values straight in as X, Y and Z, so values well above 100 clamp
    // to 255.
    if (channel == 4) return bgrFromXyz(b2, b1, b0);
    const Xyz c = xyzOf(b2, b1, b0);
    const int x = truncatedClamped(c.x), y = truncatedClamped(c.y), z = truncatedClamped(c.z);
    switch (channel) {
        case 0: return gray(x);
        case 1: return gray(y);
        case 2: return gray(z);
        default: return {z, y, x};
    }
}

// Cube root above the 0.008856 threshold, and the linear segment below it.
double labF(double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; }
double labFInverse(double f) { return f * f * f > 0.008856 ? f * f * f : (f - 16.0 / 116.0) / 7.787; }

Bytes labExpected(int channel, int b0, int b1, int b2) {
    if (channel == 4) {
        // L is scaled from byte 2 (0 to 255) onto 0 to 100; a and b are bytes 1 and 0 centred on
        // 128.
        const double L = b2 * 100.0 / 255.0, a = b1 - 128.0, b = b0 - 128.0;
        const double fy = (L + 16.0) / 116.0, fx = fy + a / 500.0, fz = fy - b / 200.0;
        return bgrFromXyz(95.047 * labFInverse(fx), 100.0 * labFInverse(fy), 108.883 * labFInverse(fz));
    }
    const Xyz c = xyzOf(b2, b1, b0);
    const double fx = labF(c.x / 95.047), fy = labF(c.y / 100.0), fz = labF(c.z / 108.883);
    // White has fy = 1, so L = 100, which is stored as 255.
    const int L = truncatedClamped((116.0 * fy - 16.0) * 255.0 / 100.0);
    const int a = truncatedClamped(500.0 * (fx - fy) + 128.0), b = truncatedClamped(200.0 * (fy - fz) + 128.0);
    switch (channel) {
        case 0: return gray(L);
        case 1: return gray(a);
        case 2: return gray(b);
        default: return {b, a, L};
    }
}

// ---- The sweeps --------------------------------------------------------------------------------

struct SweptModule {
    const ModuleDefinition& definition;
    const char* name;
    // The number of channels tried, from 0 up to channels - 1.
    int channels;
    Bytes (*expected)(int channel, int b0, int b1, int b2);
};

class ColorSpaceSweep : public ::testing::TestWithParam<SweptModule> {};

TEST_P(ColorSpaceSweep, EveryChannelOfEveryColourFollowsTheFormula) {
    const SweptModule& m = GetParam();
    ModuleRunner module(m.definition, m.name);
    for (int channel = 0; channel < m.channels; ++channel) {
        SCOPED_TRACE(std::string(m.name) + " channel " + std::to_string(channel));
        module.set("channel", std::to_string(channel).c_str());
        // The lambda fixes the current channel, so sweepAllColors passes only the three bytes.
        sweepAllColors(module, [&](int b0, int b1, int b2) { return m.expected(channel, b0, b1, b2); });
    }
}

// Eight modules are swept: HSV, HLS, YUV and YCbCr with six channels each, and the others with
// five.
INSTANTIATE_TEST_SUITE_P(
    Modules, ColorSpaceSweep,
    ::testing::Values(SweptModule{modules::HSVCoreDefinition, "HSV_Channel", 6, hsvExpected},
                      SweptModule{modules::HLSCoreDefinition, "HLS_Channel", 6, hlsExpected},
                      SweptModule{modules::YUVCoreDefinition, "YUV_Channel", 6, yuvExpected},
                      SweptModule{modules::YCbCrCoreDefinition, "YCbCr_Channel", 6, ycbcrExpected},
                      SweptModule{modules::YIQCoreDefinition, "YIQ_Channel", 5, yiqExpected},
                      SweptModule{modules::CMYKCoreDefinition, "CMYK_Channel", 5, cmykExpected},
                      SweptModule{modules::XYZCoreDefinition, "XYZ_Channel", 5, xyzExpected},
                      SweptModule{modules::LabCoreDefinition, "Lab_Channel", 5, labExpected}),
    [](const ::testing::TestParamInfo<SweptModule>& info) {
        std::string name = info.param.name;
        // Drops the underscores, giving test names such as HSVChannel.
        name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
        return name;
    });

// Compares every pixel of `output` with expected(channel, input bytes).
void expectPixelsFollow(const Pixels& input, const Pixels& output, int channel,
                        Bytes (*expected)(int channel, int b0, int b1, int b2)) {
    int failures = 0;
    // Steps one whole pixel at a time, reports the pixel index as i / 3, and stops after five
    // mismatches.
    for (std::size_t i = 0; i < input.size() && failures < 5; i += 3) {
        const Bytes want = expected(channel, input[i], input[i + 1], input[i + 2]);
        const Bytes got{output[i], output[i + 1], output[i + 2]};
        if (got != want) {
            ++failures;
            ADD_FAILURE() << "pixel " << i / 3 << ": got (" << got[0] << "," << got[1] << "," << got[2] << ") want ("
                          << want[0] << "," << want[1] << "," << want[2] << ")";
        }
    }
}

class ColorSpacesOnBothPaths : public OnFastAndPlainPaths {};
// The suite runs once for each bool value, named by pathName.
INSTANTIATE_TEST_SUITE_P(Paths, ColorSpacesOnBothPaths, ::testing::Bool(), pathName);

TEST_P(ColorSpacesOnBothPaths, RandomImagesAndThePhotographFollowTheFormula) {
    // The fixed seed makes every run use the same images.
    std::mt19937 random(3);
    const int sizes[][2] = {{1, 1}, {7, 3}, {8, 1}, {9, 2}, {33, 3}, {37, 5}};
    std::vector<std::pair<Pixels, std::pair<int, int>>> images;
    for (const auto& size : sizes) {
        Pixels image(static_cast<std::size_t>(size[0]) * size[1] * 3);
        // Roughly one byte in six is forced to 0, so zero bytes come up more often than uniform
        // bytes would give.
        for (unsigned char& b : image) b = static_cast<unsigned char>(random() % 6 == 0 ? 0 : random());
        images.push_back({image, {size[0], size[1]}});
    }
    const Photo photo = samplePhoto();
    ASSERT_FALSE(photo.pixels.empty());
    images.push_back({photo.pixels, {photo.width, photo.height}});
    // Only these three modules are compared on both paths here.
    const SweptModule withFastPaths[] = {{modules::HSVCoreDefinition, "HSV_Channel", 6, hsvExpected},
                                         {modules::HLSCoreDefinition, "HLS_Channel", 6, hlsExpected},
                                         {modules::YCbCrCoreDefinition, "YCbCr_Channel", 6, ycbcrExpected}};
    for (const SweptModule& m : withFastPaths) {
        ModuleRunner module(m.definition, m.name);
        for (int channel = 0; channel < m.channels; ++channel) {
            module.set("channel", std::to_string(channel).c_str());
            for (const auto& [input, size] : images) {
                SCOPED_TRACE(std::string(m.name) + " channel " + std::to_string(channel) + " on " +
                             std::to_string(size.first) + "x" + std::to_string(size.second));
                // The module works in place, so it runs on a copy and the untouched input feeds
                // the formula.
                Pixels output = input;
                ASSERT_EQ(module.run(output, size.first, size.second), 1);
                expectPixelsFollow(input, output, channel, m.expected);
            }
        }
    }
}

}  // namespace
}  // namespace oc::testing
