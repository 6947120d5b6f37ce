// The hue, saturation, value and lightness bytes of HSV_Channel and HLS_Channel (byte 0 red,
// byte 2 blue), written branch-free so that the compiler vectorises their loops. The AVX2 kernel
// file compiles the same loops with its wider instruction set, so everything here has internal
// linkage and uses built-in operations only (no copy built for AVX2 can be picked for the plain
// path). Functions are marked inline only so that a file using some of them is not warned about
// the others.
#pragma once
#include <cstddef>

namespace oc::color {
namespace {  // NOLINT(google-build-namespaces): one private copy per instruction set

// floor(numerator / divisor) by one single-precision division, for 0 <= numerator < 2^24,
// 1 <= divisor < 2^16 and a quotient below 256: the division is rounded to nearest, and a quotient
// that is no integer lies at least 1 / divisor below the next one, more than half a unit of its
// last place, so the rounding never reaches that integer.
inline int exactQuotient(int numerator, int divisor) {
    return static_cast<int>(static_cast<float>(numerator) / static_cast<float>(divisor));
}

// A colour's largest and smallest byte and its hue as H / 60 degrees = sixths / span, with
// 0 <= sixths < 6 span; red is tested first for the maximum, then green; grey has hue 0 (span 1).
struct HueRange {
    int max, min, sixths, span;
};

inline HueRange hueRange(int red, int green, int blue) {
    const int redGreenMax = red > green ? red : green;
    const int redGreenMin = red < green ? red : green;
    const int max = redGreenMax > blue ? redGreenMax : blue;
    const int min = redGreenMin < blue ? redGreenMin : blue;
    const int spread = max - min;
    // Hues just under 360 degrees: green below blue with red largest.
    const int redSixths = green - blue + (green < blue ? 6 * spread : 0);
    const int greenSixths = 2 * spread + blue - red;
    const int blueSixths = 4 * spread + red - green;
    const int sixths = red == max ? redSixths : (green == max ? greenSixths : blueSixths);
    return {max, min, sixths, spread == 0 ? 1 : spread};
}

// trunc(H x 255 / 360).
inline int hueByteOf(const HueRange& h) { return exactQuotient(255 * h.sixths, 6 * h.span); }

// HSV saturation (max - min) / max x 255; 0 for black.
inline int hsvSaturationByte(const HueRange& h) { return exactQuotient(255 * (h.max - h.min), h.max == 0 ? 1 : h.max); }

// HLS lightness (max + min) / 512 x 255.
inline int hlsLightnessByte(const HueRange& h) { return 255 * (h.max + h.min) / 512; }

// HLS saturation (max - min) / (max + min) up to lightness 0.5, else / (512 - max - min), x 255.
inline int hlsSaturationByte(const HueRange& h) {
    const int sum = h.max + h.min;
    const int divisor = sum <= 256 ? sum : 512 - sum;
    return exactQuotient(255 * (h.max - h.min), divisor == 0 ? 1 : divisor);
}

inline void writeGrayByte(unsigned char* pixel, int value) {
    pixel[0] = pixel[1] = pixel[2] = static_cast<unsigned char>(value);
}

// HSV channels 1..4: value, saturation, the bytes (V, S, H), hue.
template <int channel>
void hsvPixel(unsigned char* pixel) {
    const HueRange h = hueRange(pixel[0], pixel[1], pixel[2]);
    if constexpr (channel == 1) writeGrayByte(pixel, h.max);
    if constexpr (channel == 2) writeGrayByte(pixel, hsvSaturationByte(h));
    if constexpr (channel == 3) {
        pixel[0] = static_cast<unsigned char>(h.max);
        pixel[1] = static_cast<unsigned char>(hsvSaturationByte(h));
        pixel[2] = static_cast<unsigned char>(hueByteOf(h));
    }
    if constexpr (channel == 4) writeGrayByte(pixel, hueByteOf(h));
}

// HLS channels 1..4: lightness, saturation, the bytes (S, L, H), hue.
template <int channel>
void hlsPixel(unsigned char* pixel) {
    const HueRange h = hueRange(pixel[0], pixel[1], pixel[2]);
    if constexpr (channel == 1) writeGrayByte(pixel, hlsLightnessByte(h));
    if constexpr (channel == 2) writeGrayByte(pixel, hlsSaturationByte(h));
    if constexpr (channel == 3) {
        pixel[0] = static_cast<unsigned char>(hlsSaturationByte(h));
        pixel[1] = static_cast<unsigned char>(hlsLightnessByte(h));
        pixel[2] = static_cast<unsigned char>(hueByteOf(h));
    }
    if constexpr (channel == 4) writeGrayByte(pixel, hueByteOf(h));
}

template <void (*pixelRule)(unsigned char*)>
void hueRun(unsigned char* image, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i) pixelRule(image + 3 * i);
}

// Channels 1..4 of HSV_Channel; false (pixels unchanged) for other values.
inline bool hsvRun(unsigned char* image, std::size_t pixels, int channel) {
    switch (channel) {
        case 1: hueRun<hsvPixel<1>>(image, pixels); return true;
        case 2: hueRun<hsvPixel<2>>(image, pixels); return true;
        case 3: hueRun<hsvPixel<3>>(image, pixels); return true;
        case 4: hueRun<hsvPixel<4>>(image, pixels); return true;
        default: return false;
    }
}

// Channels 1..4 of HLS_Channel; false (pixels unchanged) for other values.
inline bool hlsRun(unsigned char* image, std::size_t pixels, int channel) {
    switch (channel) {
        case 1: hueRun<hlsPixel<1>>(image, pixels); return true;
        case 2: hueRun<hlsPixel<2>>(image, pixels); return true;
        case 3: hueRun<hlsPixel<3>>(image, pixels); return true;
        case 4: hueRun<hlsPixel<4>>(image, pixels); return true;
        default: return false;
    }
}

}  // namespace
}  // namespace oc::color
