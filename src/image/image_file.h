// Image files: reading any format of the extension table into a 24-bit image in the library's
// layout (blue, green, red; first row in memory is the bottom row), and writing images back.
//
// Decoding goes through FreeImage, hardened for untrusted files: only the formats of the table are
// enabled, the whole file is read into a bounded memory buffer, the header is probed first and an
// image larger than kMaxDecodedBytes is refused before its pixels are allocated, and FreeImage's
// messages go to the library's log.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace oc {

// Format codes are FreeImage's; two more are the library's own.
constexpr int kUnknownImageFormat = -1;
constexpr int kPdfImageFormat = 35;  // recognised, but no decoder or encoder handles it

// Largest file read into memory for decoding.
constexpr std::size_t kMaxImageFileBytes = std::size_t{256} << 20;
// Largest decoded image: width x height x bytes per pixel (of the file's own pixel type). Larger
// headers are refused before any pixel is allocated. Also no side may exceed kMaxImageSide.
constexpr std::uint64_t kMaxDecodedBytes = std::uint64_t{512} << 20;
constexpr int kMaxImageSide = 10000;

// Load results.
constexpr int kLoadDone = 1;
constexpr int kLoadFailed = 0;           // unreadable file, decoder failure, refused size
constexpr int kLoadUnrecognized = -1;    // neither extension nor signature names a format we read
constexpr int kLoadToneMapEmpty = -2;    // a floating-point image whose tone mapping gave no pixels

// How images with 16 bits per sample are reduced to 8 bits ("large_bit_mode"). `max` is the largest
// sample of the image, `bits` its number of significant bits, `mean` the mean sample.
//   High          the 8 highest significant bits: v >> (bits - 8)   (v itself when bits <= 8)
//   Low           the low byte: v & 255
//   Sqrt          255 * sqrt(v / max)
//   Normalize     255 * v / max
//   InvSqrt       the inverse of Sqrt: 255 * (v / max)^2
//   CenterMean    the mean maps to 128, the scale of Normalize: 128 + 255 * (v - mean) / max
//   BelowMean     0 ... mean stretched over 0 ... 255, brighter samples white
//   AboveMean     mean ... max stretched over 0 ... 255, darker samples black
//   AroundMean    mean - d ... mean + d over 0 ... 255, d = min(mean, max - mean)
//   PseudoColor1-3  v / max indexes a 4095-entry colour ramp: 1 blue-cyan-green-yellow-red,
//                 2 black-red-yellow-white (heat), 3 the hue circle from red back to magenta
// Colour images reduce each sample; the pseudo colours use the mean of the three samples.
enum class LargeBitMode {
    High, Low, Sqrt, Normalize, InvSqrt, CenterMean, BelowMean, AboveMean, AroundMean,
    PseudoColor1, PseudoColor2, PseudoColor3
};
constexpr int kLargeBitModeCount = 12;

// JPEG quality and TIFF compression as the writing module's lists number them (1-based).
struct SaveOptions {
    int jpegQuality = 3;      // 1 Superb, 2 Good, 3 Normal, 4 Average, 5 Bad
    int tiffCompression = 4;  // 1 PackBits, 2 Deflate, 3 Adobe Deflate, 4 None, 5 CCITT Fax 3,
                              // 6 CCITT Fax 4, 7 LZW, 8 Jpeg
};

// The format of a path's extension (the text after the last '.', any case); unknown: -1.
int formatFromExtension(const std::string& path);
// The format of a file's first bytes: FreeImage's detection, then "GIF", "P6" and "%PDF".
int formatFromSignature(const unsigned char* bytes, std::size_t size);

class ImageFile {
public:
    // Loads a file (its format found from its contents). Publishes the file's metadata as "EXIF_"
    // variables after removing earlier ones. Returns one of the kLoad codes; on failure the image is
    // empty (kLoadToneMapEmpty leaves the size 320 x 240 with no pixels).
    int load(const std::string& path, int page = 0, LargeBitMode mode = LargeBitMode::High);
    // The same from bytes in memory (no size limit of its own beyond kMaxImageFileBytes).
    int loadMemory(const unsigned char* data, std::size_t size, int page = 0,
                   LargeBitMode mode = LargeBitMode::High);

    const std::vector<unsigned char>& pixels() const { return pixels_; }
    std::vector<unsigned char>& pixels() { return pixels_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::vector<unsigned char> pixels_;
    int width_ = 0;
    int height_ = 0;
};

// Writes an image by the extension of the path: PPM and PGM by the library's writers (turned into
// the top-down RGB order those formats mean, so a written file reads back as the same image), GIF
// quantised to 256 colours, the other formats of the table through FreeImage. Logs "Unknown Image
// Format!\n%s" or "Failed to Save Image!\n%s" and returns false on failure.
bool saveImageFile(const std::string& path, const unsigned char* image, int width, int height,
                   const SaveOptions& options = {});

// "P6\n%d %d\n255\n" and the width x height x 3 bytes exactly as they stand in the buffer.
bool writePpm(const std::string& path, const unsigned char* image, int width, int height);
// "P5\n%d %d\n255\n" and the first byte of every pixel of `bytesPerPixel` bytes.
bool writePgm(const std::string& path, const unsigned char* image, int width, int height, int bytesPerPixel);

// The 8-bit value of a 16-bit sample under a mode (the grey value of the pseudo colours).
struct SampleStatistics {
    std::uint32_t max = 0;
    int bits = 0;
    double mean = 0.0;
};
std::uint8_t reduceSample(std::uint16_t value, LargeBitMode mode, const SampleStatistics& stats);
// The blue, green, red of a pseudo-colour ramp (1 ... 3) at a position 0 ... 4094.
void pseudoColor(int ramp, int position, unsigned char* bgr);

}  // namespace oc
