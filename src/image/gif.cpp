/*
 * Decodes the first image of a GIF into palette indices and its colour table. decodeGif walks the
 * header and blocks with a bounds-checked ByteReader, skipping extensions, gathers the image's LZW
 * sub-blocks, decodes them with decodeLzw in stored row order and places rows with rowOrder. Bad
 * headers give an error message; bad or short pixel data leaves the remaining pixels at index 0.
 * readGifFile loads the file into memory, capped in size, before decoding.
 */
#include "image/gif.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace oc {

namespace {

// GIF codes are at most 12 bits wide, so the code table holds 4096 entries.
constexpr int kMaxCodes = 4096;
constexpr std::size_t kMaxGifFileBytes = std::size_t{64} << 20;

// Reads bytes with bounds checks; a read past the end marks the reader as failed.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool failed() const { return failed_; }
    // A read past the end returns 0 and sets failed, so a whole header can be read and checked
    // once.
    std::uint8_t byte() {
        if (position_ >= size_) {
            failed_ = true;
            return 0;
        }
        return data_[position_++];
    }
    int word() {
        // Low byte first; reading it in its own statement fixes the order of the two reads.
        const int low = byte();
        return low | (byte() << 8);
    }
    void skip(std::size_t n) {
        // position_ never exceeds size_, so the subtraction cannot wrap.
        if (n > size_ - position_) {
            failed_ = true;
            position_ = size_;
            return;
        }
        position_ += n;
    }
    // Neither moves the position nor marks failure, so both signatures can be tried in turn.
    bool match(const char* text, std::size_t n) {
        if (n > size_ - position_) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (data_[position_ + i] != static_cast<std::uint8_t>(text[i])) return false;
        return true;
    }
    // Skips a chain of data sub-blocks up to its zero-length terminator.
    void skipSubBlocks() {
        for (std::uint8_t n = byte(); n != 0 && !failed_; n = byte()) skip(n);
    }
    // Appends a chain of data sub-blocks; a missing terminator simply ends the data.
    void readSubBlocks(std::vector<std::uint8_t>& out) {
        while (position_ < size_) {
            const std::size_t n = data_[position_++];
            if (n == 0) return;
            // A chunk cut short by the end of the data keeps what is there without setting failed.
            const std::size_t available = std::min(n, size_ - position_);
            out.insert(out.end(), data_ + position_, data_ + position_ + available);
            position_ += available;
        }
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

void readPalette(ByteReader& reader, int packed, std::vector<std::uint8_t>& palette) {
    // The low three bits n give 2^(n+1) entries of three bytes: n = 7 gives 256 entries, 768
    // bytes.
    const std::size_t entries = std::size_t{2} << (packed & 7);
    palette.resize(entries * 3);
    for (auto& b : palette) b = reader.byte();
}

// Decodes the LZW code stream into `out` (already sized; pixels not reached stay 0).
void decodeLzw(const std::vector<std::uint8_t>& stream, int minimumCodeSize, std::vector<std::uint8_t>& out) {
    std::array<std::uint16_t, kMaxCodes> prefix{};
    std::array<std::uint8_t, kMaxCodes> suffix{};
    std::array<std::uint8_t, kMaxCodes> first{};  // first byte of each code's string
    std::array<std::uint8_t, kMaxCodes + 1> stack{};
    // Codes below clear are literals; new strings start at clear + 2. Example: minimum size 2
    // gives clear 4, end 5, first new code 6, read 3 bits wide.
    const int clear = 1 << minimumCodeSize;
    const int end = clear + 1;
    for (int i = 0; i < clear; ++i) {
        suffix[i] = static_cast<std::uint8_t>(i);
        first[i] = static_cast<std::uint8_t>(i);
    }
    int codeSize = minimumCodeSize + 1;
    int next = clear + 2;
    int previous = -1;
    std::size_t written = 0;
    std::uint32_t bits = 0;
    int bitCount = 0;
    std::size_t position = 0;
    while (written < out.size()) {
        while (bitCount < codeSize && position < stream.size()) {
            // Codes are packed least significant bit first.
            bits |= static_cast<std::uint32_t>(stream[position++]) << bitCount;
            bitCount += 8;
        }
        if (bitCount < codeSize) return;  // the stream ran out
        const int code = static_cast<int>(bits & ((1u << codeSize) - 1));
        bits >>= codeSize;
        bitCount -= codeSize;
        if (code == clear) {
            codeSize = minimumCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end) return;
        int walk;
        std::uint8_t lead;
        if (previous < 0) {
            // After a clear there is no string to extend, so only a literal is valid.
            if (code >= clear) return;  // a first code must be a literal
            walk = code;
            lead = first[code];
        } else if (code < next) {
            walk = code;
            lead = first[code];
        } else if (code == next) {
            // A code equal to next is not in the table yet: previous's string followed by its own
            // first byte.
            walk = previous;  // the string of previous followed by its own first byte
            lead = first[previous];
        } else {
            return;  // a code that cannot exist yet: corrupt data
        }
        int depth = 0;
        // The extra lead is pushed first so it is written last.
        if (code == next) stack[depth++] = lead;
        // Each chain runs from the last byte back to the literal root, so the stack is popped to
        // write bytes in order; its spare slot holds the extra lead.
        while (walk >= clear) {
            stack[depth++] = suffix[walk];
            walk = prefix[walk];
        }
        stack[depth++] = suffix[walk];
        while (depth > 0 && written < out.size()) out[written++] = stack[--depth];
        // The new entry is previous's string plus this string's first byte; once next reaches 4096
        // nothing is added until a clear.
        if (previous >= 0 && next < kMaxCodes) {
            prefix[next] = static_cast<std::uint16_t>(previous);
            suffix[next] = lead;
            first[next] = first[previous];
            ++next;
            // Width 3: adding code 7 makes next 8, so later codes are read 4 bits wide, up to 12.
            if (next == (1 << codeSize) && codeSize < 12) ++codeSize;
        }
        previous = code;
    }
}

// Interlaced images store rows in four passes; returns the picture row of each stored row.
std::vector<int> rowOrder(int height, bool interlaced) {
    std::vector<int> order;
    order.reserve(height);
    if (!interlaced) {
        for (int y = 0; y < height; ++y) order.push_back(y);
        return order;
    }
    constexpr int starts[4] = {0, 4, 2, 1};
    constexpr int steps[4] = {8, 8, 4, 2};
    // Height 5 gives stored rows in picture order 0, 4, 2, 1, 3.
    for (int pass = 0; pass < 4; ++pass)
        for (int y = starts[pass]; y < height; y += steps[pass]) order.push_back(y);
    return order;
}

}  // namespace

bool decodeGif(const std::uint8_t* data, std::size_t size, GifImage& out, std::string& error) {
    out = GifImage{};
    if (!data) {
        error = "no data";
        return false;
    }
    ByteReader reader(data, size);
    if (!reader.match("GIF87a", 6) && !reader.match("GIF89a", 6)) {
        error = "not a GIF file";
        return false;
    }
    reader.skip(6);
    reader.word();  // logical screen size: the first image's own size is what we keep
    reader.word();
    const int screenFlags = reader.byte();
    reader.skip(2);  // background colour and aspect ratio
    std::vector<std::uint8_t> globalPalette;
    if (screenFlags & 0x80) readPalette(reader, screenFlags, globalPalette);
    // The first image descriptor is decoded and returned, so later images are ignored.
    while (!reader.failed()) {
        const int block = reader.byte();
        if (block == 0x21) {  // extension: label, then sub-blocks
            reader.byte();
            reader.skipSubBlocks();
            continue;
        }
        if (block != 0x2C) break;  // the trailer (0x3B) or garbage before any image
        reader.skip(4);             // image position
        const int width = reader.word();
        const int height = reader.word();
        const int flags = reader.byte();
        std::vector<std::uint8_t> palette;
        if (flags & 0x80) readPalette(reader, flags, palette);
        const int minimumCodeSize = reader.byte();
        // A descriptor cut off by the end of the data ends in the no-image error.
        if (reader.failed()) break;
        if (width < 1 || height < 1 || static_cast<std::size_t>(width) * height > kMaxGifPixels) {
            error = "unsupported image size";
            return false;
        }
        if (minimumCodeSize < 2 || minimumCodeSize > 8) {
            error = "bad LZW code size";
            return false;
        }
        // A local colour table replaces the global one.
        out.palette = palette.empty() ? globalPalette : palette;
        if (out.palette.empty()) {
            error = "no colour table";
            return false;
        }
        std::vector<std::uint8_t> stream;
        reader.readSubBlocks(stream);
        std::vector<std::uint8_t> stored(static_cast<std::size_t>(width) * height, 0);
        decodeLzw(stream, minimumCodeSize, stored);
        out.width = width;
        out.height = height;
        out.indices.resize(stored.size());
        const std::vector<int> order = rowOrder(height, (flags & 0x40) != 0);
        for (int i = 0; i < height; ++i) {
            std::copy_n(stored.begin() + static_cast<std::ptrdiff_t>(i) * width, width,
                        out.indices.begin() + static_cast<std::ptrdiff_t>(order[i]) * width);
        }
        // Indexes beyond the colour table are clamped to its last entry, so every pixel has a colour.
        const auto entries = static_cast<std::uint8_t>(out.palette.size() / 3 - 1);
        // A table holds 2 ... 256 entries, so the last index is 1 ... 255 and fits a byte.
        for (auto& index : out.indices) index = std::min(index, entries);
        return true;
    }
    error = "no image in the file";
    return false;
}

bool readGifFile(const std::string& path, GifImage& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    std::vector<std::uint8_t> bytes;
    char buffer[65536];
    // The loop also takes the final partial read, whose byte count gcount() still gives although
    // read() reported failure.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + file.gcount());
        // Stops with an error once more than 64 MiB have been read.
        if (bytes.size() > kMaxGifFileBytes) {
            error = "file too large";
            return false;
        }
    }
    return decodeGif(bytes.data(), bytes.size(), out, error);
}

}  // namespace oc
