// Writing an image through a quantiser, plainly or with the rounding errors diffused
// (Floyd-Steinberg), shared by the modules that reduce colours.
#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

namespace oc::color {

// `nearest(const int* wanted, unsigned char* out)` writes the three bytes shown for the wanted
// values; wanted values may lie outside 0 ... 255.

// Every pixel becomes what `nearest` shows for its own bytes.
template <class Nearest>
void mapPixels(unsigned char* image, int width, int height, Nearest nearest) {
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
    for (std::size_t i = 0; i < bytes; i += 3) {
        const int wanted[3] = {image[i], image[i + 1], image[i + 2]};
        nearest(wanted, image + i);
    }
}

// Pixels in memory order, rows left to right; the difference between what a pixel wanted and what
// it shows goes 7/16 to the right, 3/16 below left, 5/16 below and 1/16 below right (sums kept in
// sixteenths, divided with truncation toward zero when read). `errors` is scratch space.
template <class Nearest>
void diffuseErrors(unsigned char* image, int width, int height, Nearest nearest, std::vector<int>& errors) {
    const std::size_t row = (static_cast<std::size_t>(width) + 2) * 3;  // a margin pixel at each side
    errors.assign(2 * row, 0);
    int* current = errors.data();
    int* next = current + row;
    for (int y = 0; y < height; ++y) {
        std::fill(next, next + row, 0);
        unsigned char* line = image + static_cast<std::size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            unsigned char* p = line + 3 * x;
            int* here = current + 3 * (x + 1);
            int* below = next + 3 * (x + 1);
            int wanted[3];
            for (int k = 0; k < 3; ++k) wanted[k] = p[k] + here[k] / 16;
            nearest(wanted, p);
            for (int k = 0; k < 3; ++k) {
                const int error = wanted[k] - p[k];
                here[3 + k] += 7 * error;
                below[k - 3] += 3 * error;
                below[k] += 5 * error;
                below[3 + k] += error;
            }
        }
        std::swap(current, next);
    }
}

}  // namespace oc::color
