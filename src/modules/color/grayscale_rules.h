// The thirteen grey rules of Grayscale over a run of pixels (byte 2 red, byte 1 green, byte 0
// blue), written as plain loops the compiler vectorises. The AVX2 kernel file compiles the same
// loops with its wider instruction set, so everything here has internal linkage: no copy built for
// AVX2 can be picked for the plain path. Only built-in operations are used, for the same reason.
#pragma once
#include <cstddef>

namespace oc::color {
namespace {  // NOLINT(google-build-namespaces): one private copy per instruction set

struct GrayWeights {
    unsigned red, green, blue;  // x 65536; their sum is 65533 or 65534, so white gives 254
};

constexpr GrayWeights kRec601Weights{19594, 38469, 7470};
constexpr GrayWeights kBt709Weights{13926, 46883, 4725};
constexpr GrayWeights kRmyWeights{32767, 27459, 5308};

// Writes gray(R, G, B) into all three bytes of every pixel.
template <class GrayRule>
void grayRun(unsigned char* image, std::size_t pixels, GrayRule gray) {
    for (std::size_t i = 0; i < pixels; ++i) {
        unsigned char* pixel = image + 3 * i;
        const unsigned value = gray(pixel[2], pixel[1], pixel[0]);
        pixel[0] = pixel[1] = pixel[2] = static_cast<unsigned char>(value);
    }
}

void weightedGrayRun(unsigned char* image, std::size_t pixels, GrayWeights w) {
    grayRun(image, pixels, [w](unsigned r, unsigned g, unsigned b) { return (w.red * r + w.green * g + w.blue * b) >> 16; });
}

// Applies grey method 0..12; returns false (and leaves the pixels) for any other method.
bool grayscaleRun(unsigned char* image, std::size_t pixels, int method) {
    switch (method) {
        case 0: grayRun(image, pixels, [](unsigned r, unsigned g, unsigned b) { return (r + g + b) / 3; }); break;
        case 1:
        case 12: weightedGrayRun(image, pixels, kRec601Weights); break;
        case 2:
            grayRun(image, pixels, [](unsigned r, unsigned g, unsigned b) {
                const unsigned rg = r > g ? r : g;
                return rg > b ? rg : b;
            });
            break;
        case 3:
            grayRun(image, pixels, [](unsigned r, unsigned g, unsigned b) {
                const unsigned rg = r < g ? r : g;
                return rg < b ? rg : b;
            });
            break;
        case 4: grayRun(image, pixels, [](unsigned r, unsigned g, unsigned) { return (r + g) >> 1; }); break;
        case 5: grayRun(image, pixels, [](unsigned r, unsigned, unsigned b) { return (r + b) >> 1; }); break;
        case 6: grayRun(image, pixels, [](unsigned, unsigned g, unsigned b) { return (g + b) >> 1; }); break;
        case 7: grayRun(image, pixels, [](unsigned r, unsigned, unsigned) { return r; }); break;
        case 8: grayRun(image, pixels, [](unsigned, unsigned g, unsigned) { return g; }); break;
        case 9: grayRun(image, pixels, [](unsigned, unsigned, unsigned b) { return b; }); break;
        case 10: weightedGrayRun(image, pixels, kBt709Weights); break;
        case 11: weightedGrayRun(image, pixels, kRmyWeights); break;
        default: return false;
    }
    return true;
}

}  // namespace
}  // namespace oc::color
