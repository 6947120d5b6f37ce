/*
 * Encodes one 8-bit palette image as a GIF file. encodeGif writes the header, a 256-entry global
 * colour table and one image descriptor, then hands the indices to compress. compress runs LZW
 * over the indices and feeds the variable-width codes to CodeWriter, which packs them into bytes
 * and cuts them into length-prefixed sub-blocks. writeGif only writes the encoded bytes to a file.
 */
#include "gif_writer.h"

#include <fstream>

namespace oc::tools {

namespace {

constexpr int kCodeSize = 8;
// With 8-bit data, 256 is the clear code and 257 the end code, so new strings start at 258. Codes
// never exceed 12 bits, hence 4096.
constexpr int kClear = 1 << kCodeSize;
constexpr int kEnd = kClear + 1;
constexpr int kMaxCodes = 4096;

// Packs codes LSB first and cuts them into sub-blocks of at most 255 bytes.
class CodeWriter {
public:
    void put(int code, int size) {
        // Codes are appended above the bits still pending. At most 7 pending bits plus a 12-bit
        // code fit in the 32-bit buffer.
        bits_ |= static_cast<std::uint32_t>(code) << count_;
        count_ += size;
        while (count_ >= 8) {
            bytes_.push_back(static_cast<std::uint8_t>(bits_ & 0xFF));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    void finish(std::vector<std::uint8_t>& out) {
        // Flushes a last partial byte, then writes chunks of up to 255 bytes, each preceded by its
        // length. The zero byte ends the image data.
        if (count_ > 0) bytes_.push_back(static_cast<std::uint8_t>(bits_ & 0xFF));
        for (std::size_t i = 0; i < bytes_.size(); i += 255) {
            const std::size_t n = std::min<std::size_t>(255, bytes_.size() - i);
            out.push_back(static_cast<std::uint8_t>(n));
            out.insert(out.end(), bytes_.begin() + i, bytes_.begin() + i + n);
        }
        out.push_back(0);
    }

private:
    std::uint32_t bits_ = 0;
    int count_ = 0;
    std::vector<std::uint8_t> bytes_;
};

void compress(const std::vector<std::uint8_t>& indices, std::vector<std::uint8_t>& out) {
    // Indexed by prefix code x 256 + next byte. -1 marks a string not yet in the dictionary.
    std::vector<int> table(static_cast<std::size_t>(kMaxCodes) * 256, -1);  // (prefix, byte) -> code
    CodeWriter writer;
    int size = kCodeSize + 1;
    int next = kEnd + 1;
    writer.put(kClear, size);
    // An empty image leaves prefix at -1, so only the clear and end codes are written.
    int prefix = indices.empty() ? -1 : indices[0];
    for (std::size_t i = 1; i < indices.size(); ++i) {
        const int c = indices[i];
        const std::size_t key = static_cast<std::size_t>(prefix) * 256 + c;
        // A known string is extended by one byte without output.
        if (table[key] >= 0) {
            prefix = table[key];
            continue;
        }
        // An unknown string emits the code of its known prefix and enters the extended string as
        // the next code. The width grows once next passes 2^size: after code 512 is added, next is
        // 513 and codes become 10 bits.
        writer.put(prefix, size);
        table[key] = next++;
        if (next > (1 << size) && size < 12) ++size;
        // When the dictionary is full, a clear code resets it and the code width goes back to 9
        // bits.
        if (next == kMaxCodes) {
            writer.put(kClear, size);
            std::fill(table.begin(), table.end(), -1);
            size = kCodeSize + 1;
            next = kEnd + 1;
        }
        prefix = c;
    }
    if (prefix >= 0) writer.put(prefix, size);
    writer.put(kEnd, size);
    // The minimum code size byte comes before the sub-blocks.
    out.push_back(kCodeSize);
    writer.finish(out);
}

void putWord(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

}  // namespace

std::vector<std::uint8_t> encodeGif(int width, int height, const std::vector<std::uint8_t>& indices,
                                    const std::vector<std::uint8_t>& palette) {
    std::vector<std::uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    putWord(out, width);
    putWord(out, height);
    out.push_back(0xF7);  // global colour table of 256 entries
    // Background colour index 0 and no pixel aspect ratio.
    out.push_back(0);
    out.push_back(0);
    std::vector<std::uint8_t> table = palette;
    // A shorter palette is padded with black, and a longer one is cut to 256 entries.
    table.resize(256 * 3, 0);
    out.insert(out.end(), table.begin(), table.end());
    // Image descriptor at 0,0 covering the whole screen. The packed byte 0 means no local colour
    // table and no interlace.
    out.push_back(0x2C);
    putWord(out, 0);
    putWord(out, 0);
    putWord(out, width);
    putWord(out, height);
    out.push_back(0);
    compress(indices, out);
    // GIF trailer byte.
    out.push_back(0x3B);
    return out;
}

bool writeGif(const std::string& path, int width, int height, const std::vector<std::uint8_t>& indices,
              const std::vector<std::uint8_t>& palette) {
    const std::vector<std::uint8_t> bytes = encodeGif(width, height, indices, palette);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // False if the file could not be opened or written.
    return static_cast<bool>(file);
}

}  // namespace oc::tools
