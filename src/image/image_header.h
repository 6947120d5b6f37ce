// The image sizes a file declares, read from its bytes for the formats whose FreeImage reader
// cannot stop after the header, so that an oversized image is refused before it is decoded.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace oc {

struct DeclaredSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Every size the file declares (GIF: the logical screen and each frame), or none when the header
// cannot be read. `format` is a FreeImage format code of GIF, DDS, MNG, LBM, WBMP, XBM or KOALA;
// other formats give none.
std::vector<DeclaredSize> declaredSizes(int format, const unsigned char* bytes, std::size_t size);

}  // namespace oc

namespace oc {

// FreeImage's Exif reader trusts the offsets inside a JPEG's Exif block. Every Exif block (APP1
// "Exif\0\0") whose directories, entries or value offsets reach outside the block is renamed so that
// the decoder skips it; the image still loads, without that metadata. Returns whether any was.
bool disarmUnsoundExif(std::vector<unsigned char>& jpeg);

}  // namespace oc

namespace oc {

// A Netpbm header ("P1" ... "P6", then width, height and, but for bitmaps, the largest value, as
// decimal numbers between blanks and '#' comments) whose numbers are at most 5 digits, the sides
// 1 ... 10000 and the largest value 1 ... 65535. FreeImage's own reader overflows on longer numbers.
bool netpbmHeaderSound(const unsigned char* bytes, std::size_t size);

}  // namespace oc

namespace oc {

// A Targa file's layout: at least its 18-byte header; with the "TRUEVISION-XFILE." footer, room for
// header and footer, and extension and developer offsets that are 0 or point between them (the
// extension area whole). FreeImage's reader trusts these offsets and sizes allocations from them.
bool targaLayoutSound(const unsigned char* bytes, std::size_t size);

}  // namespace oc
