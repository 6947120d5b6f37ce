// The YCbCr_Channel rules over a run of pixels (byte 2 red, byte 0 blue), in single precision:
// Y = 0.299 R + 0.587 G + 0.114 B, Cb = (B - Y) / 1.771 + 128, Cr = (R - Y) / 1.4022 + 128; back:
// R = Y + 1.4022 (Cr - 128), B = Y + 1.771 (Cb - 128) and G from the luminance sum. Results are
// clamped, then truncated. Values: 0 Y, 1 Cb and 2 Cr as grey; 3 the chroma alone, shown as the
// colour it has at the middle luminance 128; 4 Y, Cb and Cr written into bytes 2, 1 and 0; 5 the
// reverse of 4.
//
// Plain loops the compiler vectorises; the AVX2 kernel file compiles them with its wider
// instruction set, so everything here has internal linkage and uses built-in operations only (no
// copy built for AVX2 can be picked for the plain path). Vector and scalar single-precision
// arithmetic give the same results (no fused multiply-add is enabled).
#pragma once
#include <cstddef>

namespace oc::color {
namespace {  // NOLINT(google-build-namespaces): one private copy per instruction set

constexpr int kLastYCbCrChannel = 5;

unsigned char ycbcrByte(float value) {
    return static_cast<unsigned char>(value <= 0.0f ? 0 : (value >= 255.0f ? 255 : static_cast<int>(value)));
}

// Writes the colour of (Y, Cb, Cr) into a pixel, red in byte 2.
void writeColorOfYCbCr(unsigned char* pixel, float y, float cb, float cr) {
    const float red = y + 1.4022f * (cr - 128.0f);
    const float blue = y + 1.771f * (cb - 128.0f);
    const float green = (y - 0.299f * red - 0.114f * blue) / 0.587f;
    pixel[0] = ycbcrByte(blue);
    pixel[1] = ycbcrByte(green);
    pixel[2] = ycbcrByte(red);
}

template <int channel>
void ycbcrPixel(unsigned char* pixel) {
    const float red = pixel[2], green = pixel[1], blue = pixel[0];
    if constexpr (channel == 5) {
        writeColorOfYCbCr(pixel, red, green, blue);  // bytes 2, 1, 0 hold Y, Cb, Cr
    } else {
        const float y = 0.299f * red + 0.587f * green + 0.114f * blue;
        const float cb = (blue - y) / 1.771f + 128.0f;
        const float cr = (red - y) / 1.4022f + 128.0f;
        if constexpr (channel == 3) {
            writeColorOfYCbCr(pixel, 128.0f, cb, cr);
        } else if constexpr (channel == 4) {
            pixel[0] = ycbcrByte(cr);
            pixel[1] = ycbcrByte(cb);
            pixel[2] = ycbcrByte(y);
        } else {
            const unsigned char value = ycbcrByte(channel == 0 ? y : channel == 1 ? cb : cr);
            pixel[0] = pixel[1] = pixel[2] = value;
        }
    }
}

template <int channel>
void ycbcrRunOf(unsigned char* image, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i) ycbcrPixel<channel>(image + 3 * i);
}

// Applies channel 0..5; false (pixels unchanged) for any other value.
bool ycbcrRun(unsigned char* image, std::size_t pixels, int channel) {
    switch (channel) {
        case 0: ycbcrRunOf<0>(image, pixels); break;
        case 1: ycbcrRunOf<1>(image, pixels); break;
        case 2: ycbcrRunOf<2>(image, pixels); break;
        case 3: ycbcrRunOf<3>(image, pixels); break;
        case 4: ycbcrRunOf<4>(image, pixels); break;
        case kLastYCbCrChannel: ycbcrRunOf<5>(image, pixels); break;
        default: return false;
    }
    return true;
}

}  // namespace
}  // namespace oc::color
