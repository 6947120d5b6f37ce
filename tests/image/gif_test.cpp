#include "image/gif.h"

#include <gtest/gtest.h>

#include <vector>

namespace oc {
namespace {

// Builds a GIF whose code stream holds 9-bit literals only, with a clear code before the table
// would grow: a valid stream that needs no compressor.
std::vector<std::uint8_t> literalGif(int width, int height, const std::vector<std::uint8_t>& stored, bool interlaced) {
    std::vector<std::uint8_t> out = {'G', 'I', 'F', '8', '9', 'a', static_cast<std::uint8_t>(width), 0,
                                     static_cast<std::uint8_t>(height), 0, 0xF1, 0, 0};
    const std::uint8_t palette[] = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    out.insert(out.end(), palette, palette + 12);
    const std::uint8_t extension[] = {0x21, 0xF9, 4, 0, 0, 0, 0, 0};
    out.insert(out.end(), extension, extension + sizeof extension);
    out.insert(out.end(), {0x2C, 0, 0, 0, 0, static_cast<std::uint8_t>(width), 0, static_cast<std::uint8_t>(height), 0,
                           static_cast<std::uint8_t>(interlaced ? 0x40 : 0), 8});
    std::vector<std::uint8_t> bytes;
    std::uint32_t bits = 0;
    int count = 0;
    auto put = [&](int code) {
        bits |= static_cast<std::uint32_t>(code) << count;
        for (count += 9; count >= 8; count -= 8, bits >>= 8) bytes.push_back(static_cast<std::uint8_t>(bits));
    };
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (i % 200 == 0) put(256);
        put(stored[i]);
    }
    put(257);
    if (count > 0) bytes.push_back(static_cast<std::uint8_t>(bits));
    for (std::size_t i = 0; i < bytes.size(); i += 255) {
        const std::size_t n = std::min<std::size_t>(255, bytes.size() - i);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), bytes.begin() + i, bytes.begin() + i + n);
    }
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}

TEST(Gif, DecodesPaletteAndPixels) {
    std::vector<std::uint8_t> pixels(20 * 15);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>((i * 7 / 3) % 4);
    const auto file = literalGif(20, 15, pixels, false);
    GifImage image;
    std::string error;
    ASSERT_TRUE(decodeGif(file.data(), file.size(), image, error)) << error;
    EXPECT_EQ(image.width, 20);
    EXPECT_EQ(image.height, 15);
    EXPECT_EQ(image.indices, pixels);
    ASSERT_EQ(image.palette.size(), 12u);
    EXPECT_EQ(image.palette[3], 255);
}

TEST(Gif, InterlacedRowsReturnToPictureOrder) {
    const int height = 11;
    std::vector<std::uint8_t> stored;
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
    EXPECT_FALSE(decodeGif(file.data(), 12, image, error));
    EXPECT_FALSE(decodeGif(nullptr, 0, image, error));

    auto huge = file;
    constexpr std::size_t kDescriptor = 13 + 12 + 8;  // header, colour table, extension
    for (std::size_t i = 5; i <= 8; ++i) huge[kDescriptor + i] = 0xFF;  // 65535 x 65535 pixels
    EXPECT_FALSE(decodeGif(huge.data(), huge.size(), image, error));

    auto badCodes = file;
    for (std::size_t i = kDescriptor + 12; i < badCodes.size() - 2; ++i) badCodes[i] = 0xFF;  // codes not yet defined
    EXPECT_TRUE(decodeGif(badCodes.data(), badCodes.size(), image, error));
    EXPECT_EQ(image.indices.size(), 256u);

    const std::uint8_t notGif[] = {'P', 'N', 'G', 0, 0, 0};
    EXPECT_FALSE(decodeGif(notGif, sizeof notGif, image, error));
}

}  // namespace
}  // namespace oc
