// The library's own GIF reader: the first image of a GIF87a or GIF89a file as palette indices.
// Hostile data is safe to hand in: every length is checked, the decoded size is bounded, and a
// truncated code stream leaves the remaining pixels at index 0.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace oc {

// Images larger than this many pixels are refused.
constexpr std::size_t kMaxGifPixels = std::size_t{1} << 24;

struct GifImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;  // width x height, rows from the top of the picture down
    std::vector<std::uint8_t> palette;  // three bytes (red, green, blue) per entry
};

// Decodes the first image; false (with a reason in `error`) when the data is not a usable GIF.
bool decodeGif(const std::uint8_t* data, std::size_t size, GifImage& out, std::string& error);
bool readGifFile(const std::string& path, GifImage& out, std::string& error);

}  // namespace oc
