// A tiny GIF writer for tests: 9-bit literal codes only, with a clear code before the code table
// would grow, over a four-colour table (black, red, green, blue).
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace oc::test {

// Width and height take one header byte each, so they must stay below 256. The flag byte 0xF1
// declares a global table of 2^(1+1) = 4 colours. Then come a graphic control extension, an image
// descriptor carrying the interlace flag 0x40, and an LZW minimum code size of 8.
inline std::vector<std::uint8_t> literalGif(int width, int height, const std::vector<std::uint8_t>& stored, bool interlaced) {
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
    // Packs 9-bit codes with the lowest bit first and emits every completed byte, leaving fewer
    // than 8 bits pending. For example, the first code 256 leaves one byte out and 1 bit pending.
    auto put = [&](int code) {
        bits |= static_cast<std::uint32_t>(code) << count;
        for (count += 9; count >= 8; count -= 8, bits >>= 8) bytes.push_back(static_cast<std::uint8_t>(bits));
    };
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // A clear code every 200 pixels keeps the decoder's table below 258 + 200 = 458 entries,
        // under the 512 that would switch it to 10-bit codes.
        if (i % 200 == 0) put(256);
        put(stored[i]);
    }
    // 257 is the end code, and the last partial byte is flushed after it.
    put(257);
    if (count > 0) bytes.push_back(static_cast<std::uint8_t>(bits));
    // The data goes out in sub-blocks of at most 255 bytes, each preceded by its length.
    for (std::size_t i = 0; i < bytes.size(); i += 255) {
        const std::size_t n = std::min<std::size_t>(255, bytes.size() - i);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), bytes.begin() + i, bytes.begin() + i + n);
    }
    // A zero-length block ends the image data, and 0x3B ends the file.
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}

}  // namespace oc::test
