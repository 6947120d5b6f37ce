// Feeds arbitrary bytes to the GIF reader; what decodes is then read as a character table and,
// when that succeeds, its glyphs are drawn into a small image. Nothing may crash, and a decoded
// image must be exactly as large as it says.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "image/draw.h"
#include "image/font.h"
#include "image/gif.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    oc::GifImage image;
    std::string error;
    if (!oc::decodeGif(data, size, image, error)) return 0;
    if (image.indices.size() != static_cast<std::size_t>(image.width) * image.height) __builtin_trap();
    oc::Font font;
    if (!oc::buildFont("fuzz", image, 4, font, error)) return 0;
    std::vector<unsigned char> pixels(32 * 16 * 3);
    const oc::Canvas canvas{pixels.data(), 32, 16};
    std::string all;
    for (int c = 32; c < 128; ++c) all += static_cast<char>(c);
    oc::drawOutlinedText(&font, all.c_str(), -5, -3, 1, oc::colorOfIndex(7), oc::colorOfIndex(6), canvas);
    return 0;
}
