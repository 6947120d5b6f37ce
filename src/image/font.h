// Bitmap fonts: character tables loaded from the library's "Fonts" folder, kept for the life of
// the process, and the text drawing built on them.
//
// A font image is a GIF holding a character table of 16 text rows, laid out as follows (the font
// generator in tools/fontgen writes this layout):
// - The background index is the index of the image's top-left pixel; it fills the margins and
//   the gaps between cells, and glyph pixels of that index are transparent.
// - Text rows are bands of pixel rows that hold anything but background, separated by rows of
//   background only (so a band must hold no such row; the generator fills the unused first cell).
// - The first pixel row of a band is its ruler: each cell is a run of non-background pixels in
//   it (the ruler itself is not drawn); runs of background narrower than the gap width belong to
//   the cell. The gap width starts as max(1, g/2) for the font's glyph gap g and, once the blank
//   has been read, becomes max(1, blank width / 2 - 1).
// - The cell's glyph is the rest of the band below the ruler, as wide as the ruler run.
// Cell k of row r stands for code r + 16k; codes 81 ... 176 are the characters 32 ... 127.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/parameters.h"
#include "image/draw.h"
#include "image/gif.h"

namespace oc {

constexpr int kFontFirstCharacter = 32;
constexpr int kFontCharacterCount = 96;

struct Glyph {
    const std::uint8_t* pixels = nullptr;  // width x height palette indices, top row first
    int width = 0;
    int height = 0;
};

struct Font {
    std::string name;
    std::vector<std::uint8_t> pixels;  // all glyphs in one block
    std::vector<std::uint8_t> palette; // three bytes per entry
    int background = 0;
    std::array<Glyph, kFontCharacterCount> glyphs{};
    int height = 0;  // the tallest glyph
};

// The font of a size index and its second number. The second number is the extra spacing in
// pixels that the display modules put between lines of text of that size.
struct FontChoice {
    const Font* font = nullptr;  // null when the font file is missing or malformed
    int lineSpacing = 0;
};

// Builds a font from a decoded character table; false with the error message when the table
// is malformed.
bool buildFont(const std::string& name, const GifImage& image, int glyphGap, Font& font, std::string& error);
// Looks the name up in the font table, loading "Fonts/<name>.gif" on first use. Missing and
// malformed files are reported (once per name until a load succeeds) and give null; they are
// tried again at the next use. A file that is not a readable GIF counts as a format error of line 1.
const Font* loadFont(const std::string& name, int glyphGap);
// Size indexes 0 ... 6 as in the font size lists; any other value is the normal size (2).
FontChoice fontForSize(int sizeIndex);
// Forgets every loaded font (tests and long-running hosts that replace font files).
void clearFontTable();

// Draws the text with its lower edge just above row y (memory rows: the glyphs occupy rows
// y + 1 ... y + height, upright in the picture) and returns the x after the last character.
// Characters outside 32 ... 127 are skipped without advancing. A null font draws nothing.
int drawText(const Font* font, const char* text, int x, int y, int spacing, const Color& color,
             const Canvas& canvas);
// The same with the dark outline of the glyphs turned into `border` (when valid): a pixel of
// palette level v gets colour x v / 256 + border x (256 - v) / 256 per channel.
int drawOutlinedText(const Font* font, const char* text, int x, int y, int spacing, const Color& color,
                     const Color& border, const Canvas& canvas);
// At most `maxCharacters` characters in white with a spacing of 1.
int drawTextLimited(const Font* font, const char* text, int maxCharacters, int x, int y, const Canvas& canvas);
// The sum of glyph width + spacing over the characters of 32 and up.
int textWidth(const Font* font, const char* text, int spacing);

}  // namespace oc
