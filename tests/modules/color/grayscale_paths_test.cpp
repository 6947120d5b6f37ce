// Grayscale on the picked and the plain paths: every method on random images (widths that leave
// a remainder after the vector blocks) and on the bundled photograph, against the rules written
// out here.
#include <algorithm>
#include <random>
#include <string>

#include "modules/blob/module_runner.h"
#include "modules/fast_and_plain.h"
#include "modules/sample_photo.h"

namespace oc::testing {
namespace {

// The grey value of method `method` for R, G, B.
int expectedGray(int method, int r, int g, int b) {
    // Each case maps a method number to its grey value; the weighted cases use 16-bit fixed-point
    // weights and the shift truncates, so method 0 with 10, 20, 31 gives 61 / 3 = 20.
    switch (method) {
        case 0: return (r + g + b) / 3;
        case 1:
        // Methods 1 and 12 share one set of weights, so both must give the same output.
        case 12: return (19594 * r + 38469 * g + 7470 * b) >> 16;
        case 2: return std::max({r, g, b});
        case 3: return std::min({r, g, b});
        case 4: return (r + g) >> 1;
        case 5: return (r + b) >> 1;
        case 6: return (g + b) >> 1;
        case 7: return r;
        case 8: return g;
        case 9: return b;
        case 10: return (13926 * r + 46883 * g + 4725 * b) >> 16;
        // Method 11 is the only number in 0..12 without its own case, so it lands here.
        default: return (32767 * r + 27459 * g + 5308 * b) >> 16;
    }
}

class GrayscaleOnBothPaths : public OnFastAndPlainPaths {
protected:
    void expectEveryMethod(const Pixels& input, int width, int height) {
        for (int method = 0; method < 13; ++method) {
            SCOPED_TRACE("method " + std::to_string(method) + " on " + std::to_string(width) + "x" + std::to_string(height));
            grayscale.set("method", std::to_string(method).c_str());
            // The module changes the image in place, so each method starts from a fresh copy of
            // the input.
            Pixels image = input;
            ASSERT_EQ(grayscale.run(image, width, height), 1);
            int failures = 0;
            // Steps one 3-byte pixel at a time and stops reporting after five mismatches for a
            // method.
            for (std::size_t i = 0; i < image.size() && failures < 5; i += 3) {
                // Bytes are stored blue, green, red, so red is the third byte of each pixel.
                const int want = expectedGray(method, input[i + 2], input[i + 1], input[i]);
                if (image[i] != want || image[i + 1] != want || image[i + 2] != want) {
                    ++failures;
                    ADD_FAILURE() << "pixel " << i / 3 << ": got " << int(image[i]) << "," << int(image[i + 1]) << ","
                                  << int(image[i + 2]) << " want " << want;
                }
            }
        }
    }

    ModuleRunner grayscale{modules::GrayscaleCoreDefinition, "Grayscale"};
};
// Bool gives two instantiations, so every test here runs once on each path, named through
// pathName.
INSTANTIATE_TEST_SUITE_P(Paths, GrayscaleOnBothPaths, ::testing::Bool(), pathName);

TEST_P(GrayscaleOnBothPaths, RandomImagesOfEveryWidth) {
    // A fixed seed makes any failing pixel reproduce.
    std::mt19937 random(21);
    // Widths either side of 32 and 64, and odd small ones, leave pixels after the full vector
    // blocks.
    const int sizes[][2] = {{1, 1}, {5, 7}, {31, 1}, {32, 2}, {33, 3}, {37, 9}, {64, 2}, {97, 5}};
    for (const auto& size : sizes) {
        Pixels input(static_cast<std::size_t>(size[0]) * size[1] * 3);
        // About one byte in five is forced to 255, so sums near the top of the range are covered.
        for (unsigned char& b : input) b = static_cast<unsigned char>(random() % 5 == 0 ? 255 : random());
        expectEveryMethod(input, size[0], size[1]);
    }
}

TEST_P(GrayscaleOnBothPaths, BundledPhotograph) {
    const Photo photo = samplePhoto();
    // An empty photo would pass trivially, because the pixel loop would then check nothing.
    ASSERT_FALSE(photo.pixels.empty());
    expectEveryMethod(photo.pixels, photo.width, photo.height);
}

}  // namespace
}  // namespace oc::testing
