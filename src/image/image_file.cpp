/*
 * Reads image bytes into a 24-bit blue-green-red buffer with the bottom row first, and writes such
 * buffers back out. Loading runs formatFromSignature to pick a reader, headerAccepted and
 * sizeAccepted to refuse oversized declarations before pixels exist, and decode to get a FreeImage
 * bitmap. The bitmap is then tone mapped (float types), reduced by reduceSixteenBit (16-bit types)
 * or converted to 24 bits (the rest), and publishMetadata runs last. Saving picks the format from
 * the extension and either writes Netpbm itself or hands a 24-bit bitmap to FreeImage_Save.
 * loadMemory, formatFromSignature and saveImageFile call prepareFreeImage first, so FreeImage is
 * restricted to the table's formats before detection or decoding.
 */
#include "image/image_file.h"

#include <FreeImage.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>

#include "image/image_header.h"
#include "platform/report.h"
#include "vars/variable_store.h"

namespace oc {

namespace {

// One row of the extension table: a lower-case extension and the format code it stands for.
struct ExtensionFormat {
    const char* extension;
    int format;
};

// Looked up by formatFromExtension and by formatEnabled; several extensions may name one format,
// and the match is exact against the lower-cased extension, so "JPG" finds jpg but "jpg " with a
// trailing space finds nothing.
constexpr ExtensionFormat kExtensions[] = {
    {"jpg", FIF_JPEG},   {"jpe", FIF_JPEG},    {"jif", FIF_JPEG},   {"jpeg", FIF_JPEG},
    {"gif", FIF_GIF},    {"bmp", FIF_BMP},     {"dds", FIF_DDS},    {"hdr", FIF_HDR},
    {"ico", FIF_ICO},    {"jng", FIF_JNG},     {"koa", FIF_KOALA},  {"iff", FIF_LBM},
    {"lbm", FIF_LBM},    {"mng", FIF_MNG},     {"png", FIF_PNG},    {"pbm", FIF_PBMRAW},
    {"pcd", FIF_PCD},    {"pcx", FIF_PCX},     {"pgm", FIF_PGMRAW}, {"ppm", FIF_PPMRAW},
    {"psd", FIF_PSD},    {"ras", FIF_RAS},     {"tga", FIF_TARGA},  {"targa", FIF_TARGA},
    {"tif", FIF_TIFF},   {"tiff", FIF_TIFF},   {"wap", FIF_WBMP},   {"wbmp", FIF_WBMP},
    {"wbm", FIF_WBMP},   {"xbm", FIF_XBM},     {"cut", FIF_CUT},    {"xpm", FIF_XPM},
    {"pdf", kPdfImageFormat},
};

// The readers FreeImage keeps enabled: the table's formats, and the ASCII variants of the PNM
// family that its signature detection reports for "P1" ... "P3" files.
bool formatEnabled(int format) {
    // The ASCII variants have no row of their own (the pbm, pgm and ppm rows name the raw
    // readers), so without this line prepareFreeImage would switch their readers off.
    if (format == FIF_PBM || format == FIF_PGM || format == FIF_PPM) return true;
    for (const auto& row : kExtensions)
        if (row.format == format) return true;
    return false;
}

// The callback for FreeImage's messages; the format name is looked up only for a known format, and
// a null name drops the bracket while a null message prints as empty text.
void logFreeImageMessage(FREE_IMAGE_FORMAT format, const char* message) {
    const char* name = format != FIF_UNKNOWN ? FreeImage_GetFormatFromFIF(format) : nullptr;
    if (name != nullptr)
        logMessage("FreeImage [%s]: %s", name, message ? message : "");
    else
        logMessage("FreeImage: %s", message ? message : "");
}

// Initialises FreeImage once: the message handler and the enabled formats.
void prepareFreeImage() {
    // std::call_once runs the setup exactly once even when several threads load images at the same
    // time; later callers wait until it has finished.
    static std::once_flag once;
    std::call_once(once, [] {
        FreeImage_Initialise(FALSE);
        FreeImage_SetOutputMessage(logFreeImageMessage);
        // Every plugin FreeImage registers is switched on or off by formatEnabled, so only the
        // table's formats and the three ASCII Netpbm variants stay enabled.
        for (int format = 0; format < FreeImage_GetFIFCount(); ++format)
            FreeImage_SetPluginEnabled(static_cast<FREE_IMAGE_FORMAT>(format), formatEnabled(format) ? TRUE : FALSE);
    });
}

// Owns a FIBITMAP so that each early return in the decoding and saving code unloads it.
struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

struct MemoryDeleter {
    void operator()(FIMEMORY* memory) const { FreeImage_CloseMemory(memory); }
};
using Memory = std::unique_ptr<FIMEMORY, MemoryDeleter>;

// The text after the last dot, lower-cased, or empty when there is no dot or the last dot lies in
// a directory name: "dir.v2/photo" has its slash after the dot and gives "", "Photo.JPG" gives
// "jpg". Only '/' counts as a separator.
std::string lowerExtension(const std::string& path) {
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos) return {};
    const auto slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > dot) return {};
    std::string extension = path.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// The size is narrowed to DWORD; both callers bound it by kMaxImageFileBytes (256 MiB) first,
// which fits.
Memory openMemory(const unsigned char* data, std::size_t size) {
    // FreeImage reads the buffer only; its interface takes it without const.
    return Memory(FreeImage_OpenMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size)));
}

// ---- Reduction to 24 bits ---------------------------------------------------------------------

int significantBits(std::uint32_t value) {
    // Counts up to the highest set bit: 1000 is below 1024 and at least 512, so it has 10 bits; 0
    // gives 0.
    int bits = 0;
    while (value != 0) {
        ++bits;
        value >>= 1;
    }
    return bits;
}

std::uint8_t clampByte(double value) {
    // Written as !(value > 0.0) so that NaN and negatives both give 0.
    if (!(value > 0.0)) return 0;
    if (value >= 255.0) return 255;
    // Rounds half up: 127.5 becomes 128, 254.4 becomes 254.
    return static_cast<std::uint8_t>(value + 0.5);
}

// Samples per pixel of the 16-bit image types, 0 for the others.
int sixteenBitSamples(FREE_IMAGE_TYPE type) {
    switch (type) {
        case FIT_UINT16: return 1;
        case FIT_RGB16: return 3;
        case FIT_RGBA16: return 4;
        default: return 0;
    }
}

// Only the colour samples are scanned, so the alpha of RGBA16 never raises max or shifts mean;
// samples still sets the stride, e.g. pixel x of RGBA16 starts at byte x*4*2 of its row. memcpy
// reads each 16-bit value without relying on alignment.
SampleStatistics sampleStatistics(FIBITMAP* bitmap, int samples) {
    const unsigned width = FreeImage_GetWidth(bitmap), height = FreeImage_GetHeight(bitmap);
    const int colorSamples = std::min(samples, 3);
    SampleStatistics stats;
    double sum = 0.0;
    for (unsigned y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(FreeImage_GetScanLine(bitmap, static_cast<int>(y)));
        for (unsigned x = 0; x < width; ++x)
            for (int s = 0; s < colorSamples; ++s) {
                std::uint16_t v;
                std::memcpy(&v, row + (x * samples + s) * 2, 2);
                stats.max = std::max<std::uint32_t>(stats.max, v);
                sum += v;
            }
    }
    // Counted in double so a large image cannot overflow the count; an empty image gives mean 0.
    const double count = double(width) * height * colorSamples;
    stats.mean = count > 0 ? sum / count : 0.0;
    stats.bits = significantBits(stats.max);
    return stats;
}

// The ramp number for pseudoColor, or 0 when the mode reduces samples one by one.
int pseudoRamp(LargeBitMode mode) {
    switch (mode) {
        case LargeBitMode::PseudoColor1: return 1;
        case LargeBitMode::PseudoColor2: return 2;
        case LargeBitMode::PseudoColor3: return 3;
        default: return 0;
    }
}

// FreeImage's 16-bit colour types hold red, green, blue in memory order.
void reduceSixteenBit(FIBITMAP* bitmap, int samples, LargeBitMode mode, std::vector<unsigned char>& out) {
    // Fills out, which the caller has already sized to width x height x 3, with three bytes per
    // pixel; rows keep FreeImage's bottom-up order.
    const unsigned width = FreeImage_GetWidth(bitmap), height = FreeImage_GetHeight(bitmap);
    const SampleStatistics stats = sampleStatistics(bitmap, samples);
    const int ramp = pseudoRamp(mode);
    unsigned char* target = out.data();
    for (unsigned y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(FreeImage_GetScanLine(bitmap, static_cast<int>(y)));
        for (unsigned x = 0; x < width; ++x, target += 3) {
            std::uint16_t rgb[3];
            // min(c, samples - 1) makes a one-sample grey image read its single sample three
            // times, so grey reduces to equal blue, green and red.
            for (int c = 0; c < 3; ++c) std::memcpy(&rgb[c], row + (x * samples + std::min(c, samples - 1)) * 2, 2);
            if (ramp != 0) {
                const std::uint32_t gray = (std::uint32_t{rgb[0]} + rgb[1] + rgb[2]) / 3;
                // Scales the grey mean so the image maximum lands on 4094: grey 500 with max 1000
                // gives 2047, the middle of the ramp. The 64-bit product cannot overflow, and an
                // all-zero image gives position 0.
                const int position = stats.max ? static_cast<int>(std::uint64_t{gray} * 4094 / stats.max) : 0;
                pseudoColor(ramp, position, target);
            } else {
                // Stored reversed because the library's pixels are blue, green, red while the
                // samples were read red, green, blue.
                target[0] = reduceSample(rgb[2], mode, stats);
                target[1] = reduceSample(rgb[1], mode, stats);
                target[2] = reduceSample(rgb[0], mode, stats);
            }
        }
    }
}

// Copies a 24-bit bitmap (blue, green, red in memory, bottom row first) row by row.
void copyTwentyFourBit(FIBITMAP* bitmap, std::vector<unsigned char>& out) {
    // A 24-bit scan line is padded to FreeImage's pitch, so each row is copied on its own as width
    // x 3 bytes instead of one block for the whole image.
    const unsigned width = FreeImage_GetWidth(bitmap), height = FreeImage_GetHeight(bitmap);
    for (unsigned y = 0; y < height; ++y)
        std::memcpy(out.data() + std::size_t{y} * width * 3, FreeImage_GetScanLine(bitmap, static_cast<int>(y)),
                    std::size_t{width} * 3);
}

// A floating-point colour image mapped to 24 bits: RGBF by Reinhard's 2005 operator (no extra
// intensity or contrast), the others (grey float, RGBAF) by Drago's with gamma 2.2 and no exposure.
Bitmap toneMap(FIBITMAP* bitmap) {
    if (FreeImage_GetImageType(bitmap) == FIT_RGBF) return Bitmap(FreeImage_TmoReinhard05(bitmap, 0, 0));
    return Bitmap(FreeImage_TmoDrago03(bitmap, 2.2, 0));
}

bool isFloatImage(FREE_IMAGE_TYPE type) {
    return type == FIT_RGBF || type == FIT_RGBAF || type == FIT_FLOAT;
}

// ---- Metadata ----------------------------------------------------------------------------------

void publishMetadata(FIBITMAP* bitmap) {
    {
        // Earlier "EXIF_" variables are removed only while the "EXIF" lock is held; when it cannot
        // be taken they stay in place.
        VariableLock lock("EXIF");
        if (lock.taken()) variableStore().removePrefix("EXIF_");
    }
    // Walks the metadata models from FIMD_COMMENTS to FIMD_CUSTOM by their consecutive codes.
    for (int model = FIMD_COMMENTS; model <= FIMD_CUSTOM; ++model) {
        const auto md = static_cast<FREE_IMAGE_MDMODEL>(model);
        FITAG* tag = nullptr;
        FIMETADATA* handle = FreeImage_FindFirstMetadata(md, bitmap, &tag);
        // A model without tags yields no handle and is skipped without a close call.
        if (handle == nullptr) continue;
        do {
            const char* key = FreeImage_GetTagKey(tag);
            // continue in a do-while goes to the loop condition, so a tag with no key is skipped
            // and the walk moves on to the next tag.
            if (key == nullptr || *key == '\0') continue;
            std::string name = "EXIF_";
            // Keys are upper-cased and prefixed whatever model they come from: "DateTime" is
            // published as "EXIF_DATETIME".
            for (const char* c = key; *c; ++c) name += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
            const char* value = FreeImage_TagToString(md, tag, nullptr);
            publishText(name.c_str(), value ? value : "");
        } while (FreeImage_FindNextMetadata(handle, &tag));
        FreeImage_FindCloseMetadata(handle);
    }
}

// ---- Decoding ----------------------------------------------------------------------------------

bool sizeAccepted(std::uint64_t width, std::uint64_t height, std::uint64_t bytesPerPixel) {
    // The side checks come first, so the product stays below 10000 x 10000 x bytesPerPixel and
    // cannot overflow. Against kMaxDecodedBytes (512 MiB): 10000 x 10000 at 4 bytes is 400 million
    // and passes, at 8 bytes (RGBA16) 800 million is refused.
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) return false;
    return width * height * bytesPerPixel <= kMaxDecodedBytes;
}

// Bytes per pixel are rounded up from the bit depth, at least one: 1-bit gives 1, 24-bit 3, 48-bit
// 6.
bool sizeAccepted(FIBITMAP* bitmap) {
    return sizeAccepted(FreeImage_GetWidth(bitmap), FreeImage_GetHeight(bitmap),
                        std::max<std::uint64_t>(1, (FreeImage_GetBPP(bitmap) + 7) / 8));
}

// Netpbm files store their pixels without compression, so a file shorter than its declared pixels
// is truncated (or a few bytes claiming a huge image): the fewest bytes each variant needs.
std::uint64_t smallestNetpbmFile(FREE_IMAGE_FORMAT format, std::uint64_t width, std::uint64_t height) {
    switch (format) {
        // Eight pixels per byte, each row padded to a whole byte: width 10, height 3 gives 2 x 3 =
        // 6 bytes.
        case FIF_PBMRAW: return (width + 7) / 8 * height;
        case FIF_PBM:
        case FIF_PGM:
        // An ASCII file needs at least one character per pixel, so width x height is a lower bound
        // for it too.
        case FIF_PGMRAW: return width * height;
        case FIF_PPM:
        case FIF_PPMRAW: return width * height * 3;
        // 0 for every other format, which makes the length check pass and lets headerAccepted use
        // a 1 x 1 call as its test for a Netpbm format.
        default: return 0;
    }
}

// Checks the size a file declares before any pixel exists: through FreeImage's header-only load
// where the format's reader has one, else from the sizes read off the bytes (a header that cannot be
// read is refused; four bytes per pixel are assumed, the deepest these formats hold).
bool headerAccepted(FREE_IMAGE_FORMAT format, FIMEMORY* memory, const unsigned char* data, std::size_t size) {
    // Targa files go through targaLayoutSound before either branch below.
    if (format == FIF_TARGA && !targaLayoutSound(data, size)) {
        logMessage("Image refused: its Targa header or footer is malformed");
        return false;
    }
    // Formats whose reader cannot load without pixels are judged by declaredSizes: every size it
    // reports must pass at four bytes per pixel, and an empty list counts as unreadable.
    if (!FreeImage_FIFSupportsNoPixels(format)) {
        const std::vector<DeclaredSize> sizes = declaredSizes(format, data, size);
        const bool accepted = !sizes.empty() && std::all_of(sizes.begin(), sizes.end(), [](const DeclaredSize& s) {
            return sizeAccepted(s.width, s.height, 4);
        });
        if (!accepted) logMessage("Image refused: its declared size is unreadable or too large");
        return accepted;
    }
    if (smallestNetpbmFile(format, 1, 1) != 0 && !netpbmHeaderSound(data, size)) {
        logMessage("Image refused: its Netpbm header is malformed");
        return false;
    }
    // The stream is rewound before the header load and again after it, so the full decode that
    // follows starts at byte 0.
    FreeImage_SeekMemory(memory, 0, SEEK_SET);
    Bitmap header(FreeImage_LoadFromMemory(format, memory, FIF_LOAD_NOPIXELS));
    FreeImage_SeekMemory(memory, 0, SEEK_SET);
    if (!header) return false;
    if (!sizeAccepted(header.get())) {
        logMessage("Image refused: %u x %u at %u bits is too large", FreeImage_GetWidth(header.get()),
                   FreeImage_GetHeight(header.get()), FreeImage_GetBPP(header.get()));
        return false;
    }
    // A raw PPM declaring 1000 x 1000 needs at least 3,000,000 bytes; non-Netpbm formats compare
    // against 0 and pass.
    if (size < smallestNetpbmFile(format, FreeImage_GetWidth(header.get()), FreeImage_GetHeight(header.get()))) {
        logMessage("Image refused: the file is shorter than its declared pixels");
        return false;
    }
    return true;
}

// The formats whose later pages decode reads through FreeImage's multi-page interface; for any
// other format the page number is ignored.
bool multiPageFormat(FREE_IMAGE_FORMAT format) {
    return format == FIF_TIFF || format == FIF_GIF || format == FIF_ICO;
}

// The page of a multi-page file, copied out so that the multi-page handle can be closed. With
// `headerOnly` the page is read without pixels, only for its size (where the reader can).
Bitmap lockedPage(FREE_IMAGE_FORMAT format, FIMEMORY* memory, int page, bool headerOnly) {
    // Each call opens its own multi-page handle from the start of the stream, so the header-only
    // pass and the pixel pass share no state.
    FreeImage_SeekMemory(memory, 0, SEEK_SET);
    FIMULTIBITMAP* pages = FreeImage_LoadMultiBitmapFromMemory(format, memory, headerOnly ? FIF_LOAD_NOPIXELS : 0);
    if (pages == nullptr) return nullptr;
    Bitmap result;
    // A page past the end yields null, which loadMemory reports as kLoadFailed.
    if (page < FreeImage_GetPageCount(pages)) {
        if (FIBITMAP* locked = FreeImage_LockPage(pages, page)) {
            // The size is checked on the locked page before cloning, so an oversized page is never
            // copied; the clone outlives the multi-page handle closed below.
            if (sizeAccepted(locked)) result.reset(FreeImage_Clone(locked));
            // FALSE: the page was not changed, so nothing is written back.
            FreeImage_UnlockPage(pages, locked, FALSE);
        }
    }
    FreeImage_CloseMultiBitmap(pages, 0);
    return result;
}

Bitmap decodePage(FREE_IMAGE_FORMAT format, FIMEMORY* memory, int page) {
    // Where the reader can, the page's size is checked without pixels first; a refused or missing
    // page stops here before any pixel load.
    if (FreeImage_FIFSupportsNoPixels(format) && !lockedPage(format, memory, page, true)) return nullptr;
    return lockedPage(format, memory, page, false);
}

Bitmap decode(FREE_IMAGE_FORMAT format, FIMEMORY* memory, const unsigned char* data, std::size_t size, int page) {
    if (!headerAccepted(format, memory, data, size)) return nullptr;
    if (page > 0 && multiPageFormat(format)) return decodePage(format, memory, page);
    // Only the first image is read here; JPEG_EXIFROTATE turns a JPEG upright by its Exif
    // orientation.
    Bitmap bitmap(FreeImage_LoadFromMemory(format, memory, format == FIF_JPEG ? JPEG_EXIFROTATE : 0));
    // The decoded bitmap's own size and depth are checked as well, beyond what the header probe
    // saw.
    if (bitmap && !sizeAccepted(bitmap.get())) return nullptr;
    return bitmap;
}

}  // namespace

// A zero max is treated as 1 so no mode divides by zero.
std::uint8_t reduceSample(std::uint16_t value, LargeBitMode mode, const SampleStatistics& stats) {
    const double v = value;
    const double max = stats.max > 0 ? double(stats.max) : 1.0;
    const double mean = stats.mean;
    switch (mode) {
        case LargeBitMode::High:
            // With bits 12 the top eight significant bits are kept, 0x0ABC becoming 0xAB; with 8
            // bits or fewer the low byte is taken.
            return static_cast<std::uint8_t>(stats.bits > 8 ? (value >> (stats.bits - 8)) & 0xFF : value & 0xFF);
        case LargeBitMode::Low: return static_cast<std::uint8_t>(value & 0xFF);
        case LargeBitMode::Sqrt: return clampByte(255.0 * std::sqrt(v / max));
        case LargeBitMode::Normalize: return clampByte(255.0 * v / max);
        case LargeBitMode::InvSqrt: return clampByte(255.0 * (v / max) * (v / max));
        case LargeBitMode::CenterMean: return clampByte(128.0 + 255.0 * (v - mean) / max);
        // An all-zero mean leaves nothing below it, so every sample is white.
        case LargeBitMode::BelowMean: return mean > 0 ? clampByte(255.0 * v / mean) : 255;
        // When max does not exceed mean (a flat image) every sample is black.
        case LargeBitMode::AboveMean: return max > mean ? clampByte(255.0 * (v - mean) / (max - mean)) : 0;
        case LargeBitMode::AroundMean: {
            const double d = std::min(mean, max - mean);
            // d is the distance from the mean to the nearer end of 0 ... max: mean 300, max 1000
            // gives d 300, so 0 ... 600 maps over 0 ... 255 and the mean itself gives 128 after
            // rounding. With d 0 the sample sits at 128 plus its raw distance from the mean.
            return d > 0 ? clampByte(255.0 * (v - (mean - d)) / (2 * d)) : clampByte(128.0 + (v - mean));
        }
        // Any other mode, including the pseudo colours that reduceSixteenBit never passes here,
        // falls back to Normalize.
        default: return clampByte(255.0 * v / max);
    }
}

void pseudoColor(int ramp, int position, unsigned char* bgr) {
    // Positions outside 0 ... 4094 are clamped before scaling to t in 0 ... 1.
    const double t = std::clamp(position, 0, 4094) / 4094.0;
    double r = 0, g = 0, b = 0;
    if (ramp == 1) {  // blue, cyan, green, yellow, red
        // Four equal segments: t 0.5 gives s 2 and pure green, the middle of the ramp.
        const double s = t * 4.0;
        if (s < 1) { b = 1; g = s; }
        else if (s < 2) { g = 1; b = 2 - s; }
        else if (s < 3) { g = 1; r = s - 2; }
        else { r = 1; g = 4 - s; }
    } else if (ramp == 2) {  // black, red, yellow, white
        // Red, then green, then blue rise over successive thirds: t 0.5 gives red 1, green 0.5,
        // blue 0.
        r = std::min(1.0, t * 3);
        g = std::clamp(t * 3 - 1, 0.0, 1.0);
        b = std::clamp(t * 3 - 2, 0.0, 1.0);
    } else {  // hue from red round to magenta
        // Five segments of the hue circle; t 1 gives h 5, which the default case turns into red 1
        // and blue 1, so the ramp ends at magenta instead of wrapping back to red.
        const double h = t * 5.0;
        const double f = h - std::floor(h);
        switch (static_cast<int>(h)) {
            case 0: r = 1; g = f; break;
            case 1: g = 1; r = 1 - f; break;
            case 2: g = 1; b = f; break;
            case 3: b = 1; g = 1 - f; break;
            default: b = 1; r = h >= 5 ? 1 : f; break;
        }
    }
    // Stored blue first to match the library's pixel order.
    bgr[0] = clampByte(b * 255);
    bgr[1] = clampByte(g * 255);
    bgr[2] = clampByte(r * 255);
}

// An unknown or missing extension gives kUnknownImageFormat; "pdf" gives kPdfImageFormat, which
// saveImageFile rejects.
int formatFromExtension(const std::string& path) {
    const std::string extension = lowerExtension(path);
    for (const auto& row : kExtensions)
        if (extension == row.extension) return row.format;
    return kUnknownImageFormat;
}

namespace {
// FreeImage names one reader for the whole Netpbm family; the digit after 'P' says which it is.
int netpbmFormat(unsigned char digit) {
    // '1' to '3' are the ASCII variants and '4' to '6' the raw ones; any other digit is taken as
    // raw PPM.
    switch (digit) {
        case '1': return FIF_PBM;
        case '2': return FIF_PGM;
        case '3': return FIF_PPM;
        case '4': return FIF_PBMRAW;
        case '5': return FIF_PGMRAW;
        default: return FIF_PPMRAW;
    }
}
}  // namespace

// Detection sees at most kMaxImageFileBytes of the buffer; FreeImage's answer is kept only if its
// reader is enabled, otherwise the byte prefixes below are tried.
int formatFromSignature(const unsigned char* bytes, std::size_t size) {
    prepareFreeImage();
    if (bytes == nullptr || size == 0) return kUnknownImageFormat;
    Memory memory = openMemory(bytes, std::min<std::size_t>(size, kMaxImageFileBytes));
    const FREE_IMAGE_FORMAT format = memory ? FreeImage_GetFileTypeFromMemory(memory.get(), 16) : FIF_UNKNOWN;
    // bytes[1] is the digit after 'P': a detected "P5" file becomes raw PGM.
    if (format == FIF_PBM || format == FIF_PGM || format == FIF_PPM) return netpbmFormat(bytes[1]);
    if (format != FIF_UNKNOWN && formatEnabled(format)) return format;
    // These prefixes catch files FreeImage did not report, or reported with a disabled reader.
    if (size >= 3 && std::memcmp(bytes, "GIF", 3) == 0) return FIF_GIF;
    if (size >= 2 && std::memcmp(bytes, "P6", 2) == 0) return FIF_PPMRAW;
    if (size >= 4 && std::memcmp(bytes, "%PDF", 4) == 0) return kPdfImageFormat;
    return kUnknownImageFormat;
}

// The image is reset first, so every failure return leaves it empty.
int ImageFile::load(const std::string& path, int page, LargeBitMode mode) {
    pixels_.clear();
    width_ = height_ = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) return kLoadFailed;
    file.seekg(0, std::ios::end);
    const std::streamoff length = file.tellg();
    // An empty file or a failed tellg (-1) fails without a log line; only an oversized file is
    // logged.
    if (length <= 0 || static_cast<std::uint64_t>(length) > kMaxImageFileBytes) {
        if (length > 0) logMessage("Image file too large: %s", path.c_str());
        return kLoadFailed;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(length));
    file.seekg(0);
    // The whole file is read into memory so the header checks and the decoder see one bounded
    // buffer.
    if (!file.read(reinterpret_cast<char*>(bytes.data()), length)) return kLoadFailed;
    return loadMemory(bytes.data(), bytes.size(), page, mode);
}

int ImageFile::loadMemory(const unsigned char* data, std::size_t size, int page, LargeBitMode mode) {
    pixels_.clear();
    width_ = height_ = 0;
    prepareFreeImage();
    // The same reset is repeated because loadMemory is also called directly.
    if (data == nullptr || size == 0 || size > kMaxImageFileBytes) return kLoadFailed;
    const int format = formatFromSignature(data, size);
    logMessage("Load Image [%d]", format);
    // A recognised PDF has no decoder, so it is reported as unrecognised rather than as a failed
    // load.
    if (format == kUnknownImageFormat || format == kPdfImageFormat) return kLoadUnrecognized;

    // JPEG bytes are copied so that disarmUnsoundExif may change them, and data points at the copy
    // only when it reports damage. checked is declared before memory, so the copy outlives the
    // stream built over it.
    std::vector<unsigned char> checked;
    if (format == FIF_JPEG) {
        checked.assign(data, data + size);
        if (disarmUnsoundExif(checked)) {
            logMessage("Image metadata skipped: its Exif block is damaged");
            data = checked.data();
        }
    }
    Memory memory = openMemory(data, size);
    if (!memory) return kLoadFailed;
    Bitmap bitmap = decode(static_cast<FREE_IMAGE_FORMAT>(format), memory.get(), data, size, std::max(page, 0));
    // A failed decode or a bitmap holding only a header gives kLoadFailed.
    if (!bitmap || !FreeImage_HasPixels(bitmap.get())) return kLoadFailed;
    logMessage("Load Image: Format [%d] Bits [%u]", format, FreeImage_GetBPP(bitmap.get()));

    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap.get());
    const int samples = sixteenBitSamples(type);
    Bitmap converted;
    // Float types go through toneMap, 16-bit types keep their bitmap for reduceSixteenBit, 24-bit
    // standard bitmaps are copied as they are, and every other type is converted to 24 bits.
    if (isFloatImage(type)) {
        converted = toneMap(bitmap.get());
        if (!converted || FreeImage_GetWidth(converted.get()) == 0 || FreeImage_GetHeight(converted.get()) == 0) {
            // A tone mapping with no pixels still reports a 320 x 240 size, with pixels_ left
            // empty.
            width_ = 320;
            height_ = 240;
            return kLoadToneMapEmpty;
        }
    } else if (samples == 0 && !(type == FIT_BITMAP && FreeImage_GetBPP(bitmap.get()) == 24)) {
        // Other deep types (signed or 32-bit integers, complex) are first scaled to 8 bits.
        if (type != FIT_BITMAP) converted.reset(FreeImage_ConvertToStandardType(bitmap.get(), TRUE));
        // The standard-type copy when one was made, otherwise the original bitmap (palette or
        // other non-24-bit depths).
        FIBITMAP* source = converted ? converted.get() : bitmap.get();
        converted.reset(FreeImage_ConvertTo24Bits(source));
        if (!converted) return kLoadFailed;
    }
    FIBITMAP* image = converted ? converted.get() : bitmap.get();
    const unsigned width = FreeImage_GetWidth(image), height = FreeImage_GetHeight(image);
    // Sized before the fill, since both fill functions write through data() without growing the
    // vector.
    pixels_.resize(std::size_t{width} * height * 3);
    if (samples != 0)
        reduceSixteenBit(image, samples, mode, pixels_);
    else
        copyTwentyFourBit(image, pixels_);
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    // Metadata comes from the bitmap as decoded, not from a converted copy, and only after a
    // successful load, so a failed load leaves the earlier "EXIF_" variables in place.
    publishMetadata(bitmap.get());
    return kLoadDone;
}

// ---- Writing -----------------------------------------------------------------------------------

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool writeNetpbm(const std::string& path, const char* magic, const unsigned char* image, int width, int height,
                 int bytesPerPixel, int samples) {
    // Each pixel must hold at least the samples taken from it.
    if (image == nullptr || width < 1 || height < 1 || bytesPerPixel < samples) return false;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "w+b"));
    if (!file) return false;
    // A maxval of 255 means one byte per sample.
    if (std::fprintf(file.get(), "%s\n%d %d\n255\n", magic, width, height) < 0) return false;
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    // Samples gather in a 4 KiB buffer that is written when the next pixel would not fit or after
    // the last pixel: with three samples it is flushed at 4095 bytes.
    unsigned char chunk[4096];
    std::size_t used = 0;
    for (std::size_t p = 0; p < pixels; ++p) {
        std::memcpy(chunk + used, image + p * bytesPerPixel, samples);
        used += samples;
        if (used + samples > sizeof chunk || p + 1 == pixels) {
            if (std::fwrite(chunk, 1, used, file.get()) != used) return false;
            used = 0;
        }
    }
    // A failed flush of buffered output counts as a failed write; FileCloser closes the file on
    // every return.
    return std::fflush(file.get()) == 0;
}

// The library's image as top-down RGB, the order PPM and PGM files mean.
std::vector<unsigned char> topDownRgb(const unsigned char* image, int width, int height) {
    // Reverses the row order and swaps blue with red: with height 2, output row 0 comes from
    // source row 1.
    const std::size_t rowBytes = std::size_t(width) * 3;
    std::vector<unsigned char> out(rowBytes * height);
    for (int y = 0; y < height; ++y) {
        const unsigned char* source = image + std::size_t(height - 1 - y) * rowBytes;
        unsigned char* target = out.data() + std::size_t(y) * rowBytes;
        for (std::size_t x = 0; x < rowBytes; x += 3) {
            target[x] = source[x + 2];
            target[x + 1] = source[x + 1];
            target[x + 2] = source[x];
        }
    }
    return out;
}

Bitmap bitmapOf(const unsigned char* image, int width, int height) {
    Bitmap bitmap(FreeImage_Allocate(width, height, 24));
    if (!bitmap) return nullptr;
    for (int y = 0; y < height; ++y)
        std::memcpy(FreeImage_GetScanLine(bitmap.get(), y), image + std::size_t(y) * width * 3, std::size_t(width) * 3);
    return bitmap;
}

// Maps SaveOptions::jpegQuality; 3 and any value outside 1 ... 5 give normal quality.
int jpegFlags(int quality) {
    switch (quality) {
        case 1: return JPEG_QUALITYSUPERB;
        case 2: return JPEG_QUALITYGOOD;
        case 4: return JPEG_QUALITYAVERAGE;
        case 5: return JPEG_QUALITYBAD;
        default: return JPEG_QUALITYNORMAL;
    }
}

// Maps SaveOptions::tiffCompression; 4 and any unlisted value give no compression.
int tiffFlags(int compression) {
    switch (compression) {
        case 1: return TIFF_PACKBITS;
        case 2: return TIFF_DEFLATE;
        case 3: return TIFF_ADOBE_DEFLATE;
        case 5: return TIFF_CCITTFAX3;
        case 6: return TIFF_CCITTFAX4;
        case 7: return TIFF_LZW;
        case 8: return TIFF_JPEG;
        default: return TIFF_NONE;
    }
}

bool saveThroughFreeImage(const std::string& path, int format, const unsigned char* image, int width, int height,
                          const SaveOptions& options) {
    Bitmap bitmap = bitmapOf(image, width, height);
    if (!bitmap) return false;
    int flags = 0;
    if (format == FIF_GIF) {
        // Neural-net quantisation to 256 colours gives the 8-bit palette image GIF needs; a failed
        // quantisation leaves bitmap null and the check below returns false.
        bitmap.reset(FreeImage_ColorQuantizeEx(bitmap.get(), FIQ_NNQUANT, 256));
    } else if (format == FIF_JPEG) {
        flags = jpegFlags(options.jpegQuality);
    } else if (format == FIF_TIFF) {
        flags = tiffFlags(options.tiffCompression);
        // The fax compressions hold only black and white: threshold the image at mid grey.
        if (flags == TIFF_CCITTFAX3 || flags == TIFF_CCITTFAX4)
            bitmap.reset(FreeImage_Threshold(bitmap.get(), 128));
    }
    if (!bitmap) return false;
    const auto fif = static_cast<FREE_IMAGE_FORMAT>(format);
    // Refuses before writing when the format's plugin cannot save, or cannot save the bitmap's bit
    // depth.
    if (!FreeImage_FIFSupportsWriting(fif) || !FreeImage_FIFSupportsExportBPP(fif, FreeImage_GetBPP(bitmap.get())))
        return false;
    return FreeImage_Save(fif, bitmap.get(), path.c_str(), flags) == TRUE;
}

}  // namespace

bool writePpm(const std::string& path, const unsigned char* image, int width, int height) {
    return writeNetpbm(path, "P6", image, width, height, 3, 3);
}

bool writePgm(const std::string& path, const unsigned char* image, int width, int height, int bytesPerPixel) {
    return writeNetpbm(path, "P5", image, width, height, bytesPerPixel, 1);
}

bool saveImageFile(const std::string& path, const unsigned char* image, int width, int height,
                   const SaveOptions& options) {
    // formatFromExtension does not set FreeImage up, so it is done here for the saving path.
    prepareFreeImage();
    const int format = formatFromExtension(path);
    if (format == kUnknownImageFormat || format == kPdfImageFormat) {
        logMessage("Unknown Image Format!\n%s", path.c_str());
        return false;
    }
    bool written = false;
    // Sides above kMaxImageSide, a null image or an empty size are refused without writing and
    // logged as a failed save.
    if (image != nullptr && width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide) {
        // Both Netpbm formats bypass FreeImage and are written from the topDownRgb copy.
        if (format == FIF_PPMRAW || format == FIF_PGMRAW) {
            const std::vector<unsigned char> rgb = topDownRgb(image, width, height);
            // PGM keeps one sample per pixel: the green one, as near to a grey value as one sample gets.
            written = format == FIF_PPMRAW ? writePpm(path, rgb.data(), width, height)
                                           : writePgm(path, rgb.data() + 1, width, height, 3);
        } else {
            written = saveThroughFreeImage(path, format, image, width, height, options);
        }
    }
    // The same log line covers refused arguments and failed writes.
    if (!written) logMessage("Failed to Save Image!\n%s", path.c_str());
    return written;
}

}  // namespace oc
