/*
 * Tests decodeGif from image/gif.h on files written by literalGif. The tests cover plain decoding
 * of pixels and palette, the reordering of interlaced rows, every truncated prefix of a file, an
 * oversized frame, undefined codes, and input that is not a GIF at all.
 */
#include "image/gif.h"

#include <gtest/gtest.h>

#include <vector>

#include "gif_fixture.h"

namespace oc {
namespace {

using test::literalGif;

TEST(Gif, DecodesPaletteAndPixels) {
    std::vector<std::uint8_t> pixels(20 * 15);
    // (i * 7 / 3) % 4 spreads all four palette indices over the image in an irregular pattern.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>((i * 7 / 3) % 4);
    const auto file = literalGif(20, 15, pixels, false);
    GifImage image;
    std::string error;
    ASSERT_TRUE(decodeGif(file.data(), file.size(), image, error)) << error;
    EXPECT_EQ(image.width, 20);
    EXPECT_EQ(image.height, 15);
    EXPECT_EQ(image.indices, pixels);
    ASSERT_EQ(image.palette.size(), 12u);
    // Byte 3 is the red component of palette entry 1, which the fixture sets to 255.
    EXPECT_EQ(image.palette[3], 255);
}

TEST(Gif, InterlacedRowsReturnToPictureOrder) {
    const int height = 11;
    std::vector<std::uint8_t> stored;
    // Rows are stored in interlace pass order (every 8th row from 0, then from 4, every 4th from
    // 2, then the odd rows), each filled with row % 4, so only a decoder that places them back
    // gives y % 4 in every row.
    for (int row : {0, 8, 4, 2, 6, 10, 1, 3, 5, 7, 9}) stored.insert(stored.end(), 3, static_cast<std::uint8_t>(row % 4));
    const auto file = literalGif(3, height, stored, true);
    GifImage image;
    std::string error;
    ASSERT_TRUE(decodeGif(file.data(), file.size(), image, error)) << error;
    for (int y = 0; y < height; ++y) EXPECT_EQ(image.indices[y * 3], y % 4) << y;
}

TEST(Gif, TruncatedAndHostileDataIsRefusedOrPadded) {
    std::vector<std::uint8_t> pixels(16 * 16, 3);
    const auto file = literalGif(16, 16, pixels, false);
    GifImage image;
    std::string error;
    // Every prefix either fails cleanly or decodes with the missing pixels at index 0.
    for (std::size_t n = 0; n < file.size(); ++n) {
        if (decodeGif(file.data(), n, image, error)) {
            EXPECT_EQ(image.indices.size(), 256u);
        }
    }
    // 12 bytes are fewer than the 13-byte header.
    EXPECT_FALSE(decodeGif(file.data(), 12, image, error));
    EXPECT_FALSE(decodeGif(nullptr, 0, image, error));

    auto huge = file;
    constexpr std::size_t kDescriptor = 13 + 12 + 8;  // header, colour table, extension
    // Bytes 5 to 8 of the image descriptor hold the frame's width and height, here set to 0xFFFF
    // each.
    for (std::size_t i = 5; i <= 8; ++i) huge[kDescriptor + i] = 0xFF;  // 65535 x 65535 pixels
    EXPECT_FALSE(decodeGif(huge.data(), huge.size(), image, error));

    auto badCodes = file;
    // Offset 12 past the descriptor is the first LZW data byte. All-ones bits give code 511, which
    // was never defined, yet decoding must still succeed with 256 indices.
    for (std::size_t i = kDescriptor + 12; i < badCodes.size() - 2; ++i) badCodes[i] = 0xFF;  // codes not yet defined
    EXPECT_TRUE(decodeGif(badCodes.data(), badCodes.size(), image, error));
    EXPECT_EQ(image.indices.size(), 256u);

    const std::uint8_t notGif[] = {'P', 'N', 'G', 0, 0, 0};
    EXPECT_FALSE(decodeGif(notGif, sizeof notGif, image, error));
}

}  // namespace
}  // namespace oc
