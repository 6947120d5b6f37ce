// Colour scales that map a level 0 ... 255 to a colour, shared by the modules that paint levels
// (Pseudo_Color, Color_Banding).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace oc::color {

// A colour of a scale at a level; between two keys the colour runs linearly (each channel
// a + (b - a) x (level - la) / (lb - la), truncated toward zero).
struct ScaleKey {
    int level;
    std::uint8_t red, green, blue;
};

// Pixel bytes in image order: byte 0 blue, byte 1 green, byte 2 red.
using PixelColor = std::array<unsigned char, 3>;

// Keys in rising level order, the first at 0 and the last at 255.
PixelColor colorOnScale(std::span<const ScaleKey> keys, int level);

enum class Scale { kRainbow, kHeat, kJet, kOcean, kGray };

// Rainbow: blue, cyan, green, yellow, red. Heat: black, red, yellow, white. Jet: dark blue, blue,
// cyan, yellow, red, dark red. Ocean: near black, deep blue, sea green, foam white. Gray: black to white.
PixelColor colorOnScale(Scale scale, int level);

// Paints every pixel of `image` (bytes = width x height x 3) with the table's colour for its level.
template <class LevelOf>
void paintLevels(unsigned char* image, std::size_t bytes, const std::array<PixelColor, 256>& table, LevelOf levelOf) {
    for (std::size_t i = 0; i < bytes; i += 3) {
        const PixelColor& c = table[levelOf(image + i)];
        image[i] = c[0];
        image[i + 1] = c[1];
        image[i + 2] = c[2];
    }
}

}  // namespace oc::color
