/*
 * Writes an RGB image as a PNG file without compression. writePng turns the bottom-up BGR canvas
 * into filtered rows, top row first, and storedZlib wraps them in a zlib stream of stored deflate
 * blocks with an Adler-32 trailer. chunk frames each part with its length and a CRC-32 over type
 * and data, as PNG requires.
 */
#include "png_writer.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace oc::tools {

namespace {

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    // The lookup table is built once, on the first call, from the reflected CRC-32 polynomial that
    // PNG uses.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // The inversions at entry and exit are part of CRC-32. They also let a previous result be
    // passed in to continue over more data.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void putBig(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    // The length counts the data only, while the CRC also covers the 4-byte type.
    putBig(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    putBig(out, crc32(body.data(), body.size()));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::vector<std::uint8_t> storedZlib(const std::vector<std::uint8_t>& raw) {
    // zlib header bytes for a deflate stream whose header check holds.
    std::vector<std::uint8_t> out = {0x78, 0x01};
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw) {
        // Adler-32 over the uncompressed data, mod 65521. It goes after the blocks, high word (b)
        // first.
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    std::size_t position = 0;
    // do/while emits one final empty block even for empty input. A stored block holds at most
    // 65535 bytes, and its first byte marks the last block with 1.
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - position);
        out.push_back(position + n == raw.size() ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(n & 0xFF));
        out.push_back(static_cast<std::uint8_t>(n >> 8));
        // LEN and its one's complement NLEN, both little-endian.
        out.push_back(static_cast<std::uint8_t>(~n & 0xFF));
        out.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
        out.insert(out.end(), raw.begin() + position, raw.begin() + position + n);
        position += n;
    } while (position < raw.size());
    putBig(out, (b << 16) | a);
    return out;
}

}  // namespace

bool writePng(const std::string& path, const std::vector<std::uint8_t>& pixels, int width, int height) {
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(width * 3 + 1) * height);
    for (int row = height - 1; row >= 0; --row) {  // the picture's top row first
        // Filter type 0 (none) starts every row.
        raw.push_back(0);
        const std::uint8_t* p = pixels.data() + static_cast<std::size_t>(row) * width * 3;
        // The canvas keeps pixels in blue, green, red order, and PNG wants red first.
        for (int x = 0; x < width; ++x, p += 3) raw.insert(raw.end(), {p[2], p[1], p[0]});
    }
    std::vector<std::uint8_t> header;
    putBig(header, static_cast<std::uint32_t>(width));
    putBig(header, static_cast<std::uint32_t>(height));
    // 8 bits per channel, colour type 2 (RGB), default compression and filter, no interlace.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    chunk(file, "IHDR", header);
    chunk(file, "IDAT", storedZlib(raw));
    chunk(file, "IEND", {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

}  // namespace oc::tools
