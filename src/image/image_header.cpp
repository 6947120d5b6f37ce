#include "image/image_header.h"

#include <FreeImage.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace oc {
namespace {

std::uint32_t little16(const unsigned char* p) { return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8; }
std::uint32_t little32(const unsigned char* p) { return little16(p) | little16(p + 2) << 16; }
std::uint32_t big16(const unsigned char* p) { return std::uint32_t{p[0]} << 8 | p[1]; }
std::uint32_t big32(const unsigned char* p) { return big16(p) << 16 | big16(p + 2); }

// Skips GIF data sub-blocks (a length byte, that many bytes, ... , a zero length).
bool skipSubBlocks(const unsigned char* bytes, std::size_t size, std::size_t& at) {
    while (at < size) {
        const std::size_t length = bytes[at++];
        if (length == 0) return true;
        at += length;
    }
    return false;
}

std::vector<DeclaredSize> gifSizes(const unsigned char* b, std::size_t size) {
    std::vector<DeclaredSize> sizes;
    if (size < 13) return sizes;
    sizes.push_back({little16(b + 6), little16(b + 8)});
    std::size_t at = 13;
    if (b[10] & 0x80) at += 3u << ((b[10] & 7) + 1);
    while (at < size) {
        const unsigned char block = b[at++];
        if (block == 0x21) {  // extension: label, then sub-blocks
            ++at;
            if (!skipSubBlocks(b, size, at)) break;
        } else if (block == 0x2C) {  // image descriptor
            if (at + 9 > size) break;
            sizes.push_back({little16(b + at + 4), little16(b + at + 6)});
            const unsigned char flags = b[at + 8];
            at += 9;
            if (flags & 0x80) at += 3u << ((flags & 7) + 1);
            ++at;  // LZW minimum code size
            if (!skipSubBlocks(b, size, at)) break;
        } else {
            break;  // trailer or damage: the sizes so far
        }
    }
    return sizes;
}

// WBMP: type 0, fixed header, then width and height as multi-byte integers (7 bits a byte).
std::vector<DeclaredSize> wbmpSizes(const unsigned char* b, std::size_t size) {
    std::size_t at = 2;
    std::uint32_t values[2] = {};
    for (std::uint32_t& value : values) {
        int bytes = 0;
        do {
            if (at >= size || ++bytes > 4) return {};
            value = value << 7 | (b[at] & 0x7F);
        } while (b[at++] & 0x80);
    }
    return {{values[0], values[1]}};
}

// XBM: "#define name_width 16" and "#define name_height 16" in the text.
std::vector<DeclaredSize> xbmSizes(const unsigned char* b, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(b), std::min<std::size_t>(size, 1024));
    auto number = [&](const char* key) -> long {
        const auto found = text.find(key);
        if (found == std::string::npos) return -1;
        return std::strtol(text.c_str() + found + std::strlen(key), nullptr, 10);
    };
    const long width = number("_width"), height = number("_height");
    if (width < 0 || height < 0 || width > 0xFFFFFF || height > 0xFFFFFF) return {};
    return {{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)}};
}

// IFF/LBM: "FORM", length, form type, then chunks; the BMHD chunk starts with width and height.
std::vector<DeclaredSize> lbmSizes(const unsigned char* b, std::size_t size) {
    std::size_t at = 12;
    while (at + 8 <= size) {
        const std::uint32_t length = big32(b + at + 4);
        if (std::memcmp(b + at, "BMHD", 4) == 0) {
            if (at + 12 > size) return {};
            return {{big16(b + at + 8), big16(b + at + 10)}};
        }
        at += 8 + std::size_t{length} + (length & 1);
    }
    return {};
}

// A TIFF-structured Exif block: byte order, directories and value offsets all inside `size` bytes.
class ExifCheck {
public:
    ExifCheck(const unsigned char* b, std::size_t size) : b_(b), size_(size) {}

    bool sound() {
        if (size_ < 8) return false;
        if (b_[0] == 'I' && b_[1] == 'I') little_ = true;
        else if (b_[0] == 'M' && b_[1] == 'M') little_ = false;
        else return false;
        return u16(2) == 42 && directory(u32(4), 0, true);
    }

private:
    std::uint32_t u16(std::size_t at) const { return little_ ? little16(b_ + at) : big16(b_ + at); }
    std::uint32_t u32(std::size_t at) const { return little_ ? little32(b_ + at) : big32(b_ + at); }

    static std::uint64_t typeSize(std::uint32_t type) {
        static constexpr std::uint8_t kSizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
        return type < sizeof kSizes ? kSizes[type] : 0;
    }

    bool directory(std::uint64_t at, int depth, bool followNext) {
        if (depth > 4 || at < 8 || at + 2 > size_) return false;
        const std::uint64_t count = u16(at);
        if (at + 2 + count * 12 + 4 > size_) return false;
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::size_t entry = static_cast<std::size_t>(at + 2 + i * 12);
            const std::uint32_t tag = u16(entry), type = u16(entry + 2);
            const std::uint64_t bytes = typeSize(type) * u32(entry + 4);
            if (typeSize(type) == 0) return false;
            if (bytes > 4 && u32(entry + 8) + bytes > size_) return false;
            // Texts must end in NUL, and the camera's make and model must be texts: the decoder reads
            // them as C strings.
            const bool text = tag == 0x010F || tag == 0x0110 || type == 2;
            if (text && (type != 2 || bytes == 0)) return false;
            if (text && b_[(bytes > 4 ? u32(entry + 8) : entry + 8) + bytes - 1] != 0) return false;
            const bool subDirectory = tag == 0x8769 || tag == 0x8825 || tag == 0xA005;
            if (subDirectory && !directory(u32(entry + 8), depth + 1, false)) return false;
        }
        const std::uint64_t next = u32(static_cast<std::size_t>(at + 2 + count * 12));
        return !followNext || next == 0 || directory(next, depth + 1, false);
    }

    const unsigned char* b_;
    std::size_t size_;
    bool little_ = true;
};

}  // namespace

bool disarmUnsoundExif(std::vector<unsigned char>& jpeg) {
    static constexpr unsigned char kSignature[] = {'E', 'x', 'i', 'f', 0, 0};
    std::vector<std::size_t> sound;  // offsets of the Exif blocks the walk checked and found sound
    std::size_t at = 2;              // after the start-of-image marker
    while (at + 4 <= jpeg.size()) {
        // The decoder skips stray bytes and fill bytes before a marker: so does this walk.
        if (jpeg[at] != 0xFF || jpeg[at + 1] == 0xFF || jpeg[at + 1] == 0x00) {
            ++at;
            continue;
        }
        const unsigned char marker = jpeg[at + 1];
        if (marker == 0xDA || marker == 0xD9) break;  // image data or end: no more metadata segments
        const std::size_t length = big16(&jpeg[at + 2]);
        if (length < 2 || at + 2 + length > jpeg.size()) break;
        const unsigned char* body = &jpeg[at + 4];
        const std::size_t bodySize = length - 2;
        if (marker == 0xE1 && bodySize >= 6 && std::memcmp(body, kSignature, 6) == 0 &&
            ExifCheck(body + 6, bodySize - 6).sound())
            sound.push_back(at + 4);
        at += 2 + length;
    }
    // The decoder may read the segments differently from this walk (a damaged file can make them part
    // ways), so every Exif signature anywhere in the file that the walk did not find sound is renamed:
    // no longer an Exif block for the decoder, whatever path it takes.
    bool disarmed = false;
    for (auto it = jpeg.begin(); (it = std::search(it, jpeg.end(), kSignature, kSignature + 6)) != jpeg.end(); ++it) {
        const std::size_t offset = static_cast<std::size_t>(it - jpeg.begin());
        if (std::find(sound.begin(), sound.end(), offset) != sound.end()) continue;
        *it = 'X';
        disarmed = true;
    }
    return disarmed;
}

bool netpbmHeaderSound(const unsigned char* b, std::size_t size) {
    if (size < 3 || b[0] != 'P' || b[1] < '1' || b[1] > '6') return false;
    const bool bitmap = b[1] == '1' || b[1] == '4';
    std::size_t at = 2;
    auto nextNumber = [&](long& value) {
        while (at < size && (std::isspace(b[at]) || b[at] == '#')) {
            if (b[at] == '#')
                while (at < size && b[at] != '\n') ++at;
            else
                ++at;
        }
        int digits = 0;
        value = 0;
        while (at < size && std::isdigit(b[at])) {
            if (++digits > 5) return false;
            value = value * 10 + (b[at++] - '0');
        }
        return digits > 0;
    };
    long width = 0, height = 0, largest = 1;
    if (!nextNumber(width) || !nextNumber(height) || (!bitmap && !nextNumber(largest))) return false;
    return width >= 1 && width <= 10000 && height >= 1 && height <= 10000 && largest >= 1 && largest <= 65535;
}

bool targaLayoutSound(const unsigned char* b, std::size_t size) {
    constexpr std::size_t kHeader = 18, kFooter = 26, kExtensionArea = 495;
    static constexpr char kSignature[] = "TRUEVISION-XFILE.";  // with its NUL: the footer's last 18 bytes
    if (size < kHeader) return false;
    if (size < sizeof kSignature || std::memcmp(b + size - sizeof kSignature, kSignature, sizeof kSignature) != 0)
        return true;  // an original Targa file without footer
    if (size < kHeader + kFooter) return false;
    const std::size_t footer = size - kFooter;
    const std::uint64_t extension = little32(b + footer), developer = little32(b + footer + 4);
    const bool extensionInside = extension == 0 || (extension >= kHeader && extension + kExtensionArea <= footer);
    const bool developerInside = developer == 0 || (developer >= kHeader && developer + 2 <= footer);
    return extensionInside && developerInside;
}

std::vector<DeclaredSize> declaredSizes(int format, const unsigned char* b, std::size_t size) {
    switch (format) {
        case FIF_GIF: return gifSizes(b, size);
        case FIF_DDS: return size >= 20 ? std::vector<DeclaredSize>{{little32(b + 16), little32(b + 12)}}
                                        : std::vector<DeclaredSize>{};
        case FIF_MNG:  // the first chunk after the signature, MHDR, starts with the size
            return size >= 24 ? std::vector<DeclaredSize>{{big32(b + 16), big32(b + 20)}} : std::vector<DeclaredSize>{};
        case FIF_LBM: return lbmSizes(b, size);
        case FIF_WBMP: return wbmpSizes(b, size);
        case FIF_XBM: return xbmSizes(b, size);
        case FIF_KOALA: return {{320, 200}};
        default: return {};
    }
}

}  // namespace oc
