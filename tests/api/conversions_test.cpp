// Pixel layout conversions through the public interface.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "oculane/oculane.h"

namespace {

using Pixels = std::vector<unsigned char>;
using Conversion = void (*)(unsigned char*, int, int);

// Adapts oc_convertMonochromeToGrayscale to the three-argument Conversion signature by passing
// null as its first argument, so it can sit in the same tables as the other conversions.
void monochromeToGrayscale(unsigned char* image, int width, int height) {
    oc_convertMonochromeToGrayscale(nullptr, image, width, height);
}

// A fixed seed gives the same bytes on every run. With blackOrWhite the low bit of each draw
// chooses 0 or 255, the only values a monochrome round trip can give back.
Pixels randomBytes(std::size_t count, unsigned seed, bool blackOrWhite = false) {
    std::mt19937 random(seed);
    Pixels bytes(count);
    for (auto& byte : bytes) byte = blackOrWhite ? (random() & 1 ? 255 : 0) : static_cast<unsigned char>(random());
    return bytes;
}

TEST(Conversions, RedBlueExchangeReversesTheRows) {
    const Conversion conversions[] = {oc_convertRGBToFBGR, oc_convertFBGRToRGB, oc_convertToBGR, oc_convertFromBGR};
    for (Conversion convert : conversions) {
        // Rows {1..6} and {7..12} come out bottom row first, and each pixel's three bytes are
        // reversed in place. For example, pixel 7,8,9 moves to the front as 9,8,7, while pixel
        // order within a row stays.
        Pixels image = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // 2 x 2
        convert(image.data(), 2, 2);
        EXPECT_EQ(image, (Pixels{9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}));

        // Odd sizes (7 x 5) give a middle row and a middle column that a swap must leave whole.
        // Running a conversion twice has to restore the input, so each one is its own inverse.
        const Pixels original = randomBytes(7 * 5 * 3, 1);
        image = original;
        convert(image.data(), 7, 5);
        convert(image.data(), 7, 5);
        EXPECT_EQ(image, original);
    }
}

// The width is far above 10000 pixels, so wide rows are still reversed whole rather than cut at
// some fixed length.
TEST(Conversions, RowsLongerThanTenThousandPixelsAreReversed) {
    const int width = 12001;
    Pixels image = randomBytes(static_cast<std::size_t>(width) * 2 * 3, 2);
    const Pixels original = image;
    oc_convertRGBToFBGR(image.data(), width, 2);
    const std::size_t last = static_cast<std::size_t>(width - 1) * 3;
    // Corner checks: the first output byte is byte 2 of the second row's first pixel, and the last
    // pixel of each row trades places across rows with its bytes reversed.
    EXPECT_EQ(image[0], original[width * 3 + 2]);
    EXPECT_EQ(image[last + 2], original[width * 3 + last]);
    EXPECT_EQ(image[width * 3 + last], original[last + 2]);
}

TEST(Conversions, RgbaIsPackedAndExpandedAroundTheRowReversal) {
    Pixels image = {1, 2, 3, 100, 4, 5, 6, 101, 7, 8, 9, 102, 10, 11, 12, 103};  // 2 x 2 RGBA
    // Packing drops each alpha byte and reverses the rows, but leaves the byte order inside each
    // pixel unchanged (7,8,9 stays 7,8,9).
    oc_convertRGBAToFBGR(image.data(), 2, 2);
    EXPECT_EQ(Pixels(image.begin(), image.begin() + 12), (Pixels{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}));

    // Expansion writes four bytes per pixel, so the buffer must hold 16 bytes even though only 12
    // are input. Each pixel comes out with alpha 255 and the rows reversed.
    image = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0, 0};  // 2 x 2 colour in an RGBA-sized buffer
    oc_convertFBGRToRGBA(image.data(), 2, 2);
    EXPECT_EQ(image, (Pixels{7, 8, 9, 255, 10, 11, 12, 255, 1, 2, 3, 255, 4, 5, 6, 255}));

    Pixels rgba = randomBytes(9 * 4 * 4, 3);
    // Alpha is forced to 255 because expansion always writes 255, and any other alpha could not
    // survive the round trip.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    const Pixels original = rgba;
    oc_convertRGBAToFBGR(rgba.data(), 9, 4);
    oc_convertFBGRToRGBA(rgba.data(), 9, 4);
    EXPECT_EQ(rgba, original);
}

// Monochrome keeps the top row first: the gray rows are reversed around the packing.
TEST(Conversions, MonochromePacksEightPixelsABytePixelZeroInBitZero) {
    // Any nonzero gray byte sets a bit, and bits run on across rows with no padding. In the 5 x 2
    // case the last gray row (0,0,0,0,9) fills bits 0-4, giving bit 4. The first row (1,0,0,0,0)
    // follows in bits 5-9, giving bit 5, so the result is 0x30.
    struct Case {
        int width, height;
        Pixels gray, mono;
    };
    const Case cases[] = {
        {8, 2, {255, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 7}, {0x86, 0x01}},
        {5, 2, {1, 0, 0, 0, 0, 0, 0, 0, 0, 9}, {0x30, 0x00}},
        {3, 1, {0, 5, 0}, {0x02}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Pixels image = c.gray;
        // Two 0xEE guard bytes follow the image. The checks below show that packing and unpacking
        // write neither of them.
        image.insert(image.end(), {0xEE, 0xEE});  // bytes beyond the image stay untouched
        oc_convertGrayscaleToMonochrome(image.data(), c.width, c.height);
        EXPECT_EQ(Pixels(image.begin(), image.begin() + c.mono.size()), c.mono);
        EXPECT_EQ(image[c.gray.size()], 0xEE);
        EXPECT_EQ(image.back(), 0xEE);

        Pixels expected = c.gray;
        // Unpacking can only give 0 or 255, so every nonzero gray value is expected back as 255.
        for (auto& byte : expected) byte = byte != 0 ? 255 : 0;
        // Only the packed bytes are put back at the start. Unpacking must then rebuild every gray
        // byte whatever the rest of the buffer holds.
        std::copy(c.mono.begin(), c.mono.end(), image.begin());
        monochromeToGrayscale(image.data(), c.width, c.height);
        EXPECT_EQ(Pixels(image.begin(), image.begin() + c.gray.size()), expected);
        EXPECT_EQ(image.back(), 0xEE);
    }
}

TEST(Conversions, MonochromeRoundTripRestoresBlackAndWhiteImages) {
    // 5 x 3 and 13 x 7 leave a partial last byte, and 1 x 1 uses a single bit. The width also
    // serves as the seed.
    const int sizes[][2] = {{8, 3}, {5, 3}, {1, 1}, {13, 7}, {64, 1}};
    for (const auto& size : sizes) {
        const Pixels original = randomBytes(static_cast<std::size_t>(size[0]) * size[1], size[0], true);
        Pixels image = original;
        oc_convertGrayscaleToMonochrome(image.data(), size[0], size[1]);
        monochromeToGrayscale(image.data(), size[0], size[1]);
        EXPECT_EQ(image, original) << size[0] << "x" << size[1];
    }
}

TEST(Conversions, BadArgumentsChangeNothing) {
    const Conversion conversions[] = {oc_convertRGBToFBGR, oc_convertFBGRToRGB, oc_convertToBGR,
                                      oc_convertFromBGR,   oc_convertRGBAToFBGR, oc_convertFBGRToRGBA,
                                      oc_convertGrayscaleToMonochrome, monochromeToGrayscale};
    // Zero or negative sizes, and sizes whose byte count passes INT_MAX (100000 x 100000 is 10^10
    // pixels), must be refused before any of the 16 bytes is written.
    const int sizes[][2] = {{0, 2}, {2, 0}, {-3, 2}, {2, -1}, {INT_MAX, INT_MAX}, {100000, 100000}};
    for (Conversion convert : conversions) {
        // A null image with a valid size must return without a crash.
        convert(nullptr, 2, 2);
        for (const auto& size : sizes) {
            Pixels image = randomBytes(16, 4);
            const Pixels original = image;
            convert(image.data(), size[0], size[1]);
            EXPECT_EQ(image, original) << size[0] << "x" << size[1];
        }
    }
}

}  // namespace
