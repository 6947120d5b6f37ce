// Inputs for the neighbourhood statistics tests: random images, the bundled photograph (grey as
// it is, and coloured by taking each byte from a neighbouring pixel, so that different colours
// share an intensity), and the window of side n around a position, written out plainly.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "modules/blob/module_runner.h"
#include "modules/sample_photo.h"

namespace oc::testing {

inline Pixels randomImage(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    Pixels image(static_cast<std::size_t>(width) * height * 3);
    for (unsigned char& byte : image) byte = static_cast<unsigned char>(random() & 0xFF);
    return image;
}

// Random colours from a few levels per byte, so that windows hold repeated colours and intensities.
inline Pixels fewLevelImage(int width, int height, unsigned seed, int levels) {
    std::mt19937 random(seed);
    Pixels image(static_cast<std::size_t>(width) * height * 3);
    for (unsigned char& byte : image) byte = static_cast<unsigned char>(random() % levels * (255 / (levels - 1)));
    return image;
}

struct Photograph {
    Pixels grey, coloured;
    int width = 0, height = 0;
};

// data/samples/coins.png (sample_photo.h) as it is and with its bytes made different; empty when it
// cannot be read.
inline Photograph bundledPhotograph() {
    const Photo sample = samplePhoto();
    Photograph photo;
    photo.width = sample.width;
    photo.height = sample.height;
    photo.grey = sample.pixels;
    photo.coloured = photo.grey;
    for (int y = 0; y < photo.height; ++y) {
        for (int x = 0; x < photo.width; ++x) {
            const auto at = [&](int u, int v) {
                return photo.grey[(static_cast<std::size_t>(std::min(v, photo.height - 1)) * photo.width +
                                   std::min(u, photo.width - 1)) * 3];
            };
            setPixel(photo.coloured, photo.width, x, y, at(x, y), at(x + 1, y), at(x, y + 2));
        }
    }
    return photo;
}

// The window of side n around i on a line of `size` positions: n / 2 positions before i and
// n - 1 - n / 2 after it, cut to 0 ... size - 1.
struct Window {
    int first, last;
};
inline Window windowOf(int i, int n, int size) { return {std::max(i - n / 2, 0), std::min(i + n - 1 - n / 2, size - 1)}; }

inline const unsigned char* pixelPointer(const Pixels& image, int width, int x, int y) {
    return image.data() + (static_cast<std::size_t>(y) * width + x) * 3;
}

}  // namespace oc::testing
