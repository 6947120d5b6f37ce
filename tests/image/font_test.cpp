/*
 * Tests font building and text drawing from image/font.h with a character table built in memory as
 * a GifImage. makeTable lays out rows of cells, each with a ruler line above it, and fixtureFont
 * passes the table to buildFont. The drawing tests compare the output with text art made by
 * picture. Further tests check the messages for malformed tables, the SYSTEM_ERROR text left in
 * the variable store when a font file is missing, and that the shipped fonts load for every size.
 */
#include "image/font.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "canvas_fixture.h"
#include "vars/variable_store.h"

namespace oc {
namespace {

using test::TestImage;

// A fixture character table made here: glyphs 3 pixels wide and 4 high, drawn as text art
// ('#' full light, '+' half light, '.' transparent). Other characters are blanks.
constexpr std::uint8_t kBack = 0, kRuler = 1, kFull = 2, kHalf = 3;
// Each glyph is listed from its top row down. 'b' carries the only half-light pixel.
const std::map<char, std::vector<std::string>> kGlyphs = {
    {'A', {".#.", "#.#", "###", "#.#"}},
    {'b', {"#..", "##.", "#+#", "##."}},
};

// The defaults give a well-formed table. The malformed cases change the cell count of row 3 or the
// number of rows.
struct TableSpec {
    int cellsInRow3 = 11;
    int rows = 16;
};

GifImage makeTable(const TableSpec& layout = {}) {
    constexpr int cellWidth = 3, cellHeight = 4, gap = 2;
    // 2 + 12 * 5 = 62 pixels wide: room for 12 cells even though rows normally hold 11, so a
    // twelfth cell in row 3 still fits.
    const int width = gap + 12 * (cellWidth + gap);
    // Each row takes a ruler line, 4 glyph rows and a 2-pixel gap, 7 pixels in all, so 16 rows
    // give a height of 2 + 112 = 114.
    const int height = gap + layout.rows * (1 + cellHeight + gap);
    GifImage image;
    image.width = width;
    image.height = height;
    image.indices.assign(static_cast<std::size_t>(width) * height, kBack);
    // Four RGB triples for indices kBack, kRuler, kFull and kHalf: kFull is white and kHalf is
    // grey 128.
    image.palette = {255, 0, 255, 9, 9, 9, 255, 255, 255, 128, 128, 128};
    // Returns a reference into the row-major index buffer, without a bounds check.
    auto at = [&](int x, int y) -> std::uint8_t& { return image.indices[static_cast<std::size_t>(y) * width + x]; };
    for (int r = 1; r <= layout.rows; ++r) {
        const int top = gap + (r - 1) * (1 + cellHeight + gap);
        const int cells = r == 3 ? layout.cellsInRow3 : 11;
        for (int k = 0; k < cells; ++k) {
            const int left = gap + k * (cellWidth + gap);
            for (int x = 0; x < cellWidth; ++x) at(left + x, top) = kRuler;
            // Only in the first cell does the ruler also run down the cell's left edge.
            if (k == 0) {  // the unused first cell keeps the band unbroken
                for (int y = 1; y <= cellHeight; ++y) at(left, top + y) = kRuler;
            }
            // The glyph key is code - 49. For example, 'A' (65) needs code 114 = 2 + 16 * 7, which
            // is row 2, cell 7, and 'b' (98) needs code 147, which is row 3, cell 9.
            const int code = r + 16 * k;
            const auto glyph = kGlyphs.find(static_cast<char>(code - 49));
            // Codes below 81, and codes with no fixture glyph, stay as blank cells.
            if (code < 81 || glyph == kGlyphs.end()) continue;
            for (int y = 0; y < cellHeight; ++y)
                for (int x = 0; x < cellWidth; ++x) {
                    const char c = glyph->second[y][x];
                    if (c != '.') at(left + x, top + 1 + y) = c == '#' ? kFull : kHalf;
                }
        }
    }
    return image;
}

Font fixtureFont() {
    Font font;
    std::string error;
    // EXPECT rather than ASSERT, so a failed build reports the error and the test still gets a
    // font back.
    EXPECT_TRUE(buildFont("fixture", makeTable(), 4, font, error)) << error;
    return font;
}

// The image as text art, the picture's top row first: '#' red 254 (255 x 255 / 256), '+' red 127, '.' black.
std::string picture(const TestImage& image) {
    std::string out;
    // Runs from the highest row index down, so the picture's top row, which is last in memory,
    // prints first.
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            const int red = image.pixel(x, y)[2];
            // '?' shows any red level the art has no symbol for.
            out += red == 254 ? '#' : red == 127 ? '+' : red == 0 ? '.' : '?';
        }
        out += '\n';
    }
    return out;
}

TEST(Font, TextIsDrawnUprightWithPaletteScaledColor) {
    const Font font = fixtureFont();
    TestImage image(12, 6);
    // The literal is split so that the hex escape \xE9 does not take the following 'b' as another
    // hex digit.
    const int end = drawText(&font, "A\xE9" "b", 1, 0, 1, test::kRed, image.canvas());
    EXPECT_EQ(picture(image),
              "............\n"
              "..#..#......\n"
              ".#.#.##.....\n"
              ".###.#+#....\n"
              ".#.#.##.....\n"
              "............\n");
    // Two glyphs 3 wide, each followed by 1 pixel of spacing from x = 1, end at 1 + 8 = 9.
    EXPECT_EQ(end, 1 + 2 * (3 + 1));  // the byte above 127 neither draws nor advances
    EXPECT_EQ(textWidth(&font, "A\xE9" "b", 1), 8);
    // With no spacing, the space is a blank 3-wide cell, so the three characters measure 3 * 3 =
    // 9.
    EXPECT_EQ(textWidth(&font, "A b", 0), 9);
}

TEST(Font, TextIsClippedAtEveryEdge) {
    const Font font = fixtureFont();
    TestImage image(5, 3);
    // The start points lie off the canvas in the negative direction, overlap its edge, or sit near
    // the int limits where adding advances could overflow. Only the guards are checked.
    for (auto [x, y] : {std::pair{-2, -2}, {3, 1}, {INT_MAX - 1, 0}, {INT_MIN, INT_MIN}, {0, INT_MAX}}) {
        drawText(&font, "AbAbAb", x, y, 2, test::kWhite, image.canvas());
    }
    EXPECT_TRUE(image.guardsIntact());
    // With no font, nothing is drawn and the start x comes back unchanged.
    EXPECT_EQ(drawText(nullptr, "A", 4, 0, 1, test::kWhite, image.canvas()), 4);
}

TEST(Font, LimitedTextIsWhiteAndCut) {
    const Font font = fixtureFont();
    TestImage image(12, 6);
    // The call returns 4, one glyph width past x = 1, and (5, 4), where the 'b' would be, stays
    // dark.
    EXPECT_EQ(drawTextLimited(&font, "AbA", 1, 0, 0, image.canvas()), 4);
    EXPECT_EQ(image.pixel(1, 4)[0], 254);  // the top of the A, in white scaled by 255 / 256
    EXPECT_FALSE(image.isSet(5, 4));
}

TEST(Font, MalformedTablesGiveTheFormatMessages) {
    struct Case {
        TableSpec layout;
        std::string expected;
    };
    // Ten cells in row 3 and only nine rows each give a line error. Twelve cells give the too-many
    // message, where 57 = 2 + 11 * 5 is the left edge of cell 11 and 16 = 2 + 2 * 7 is the top of
    // row 3.
    const Case cases[] = {
        {{10, 16}, "Font format error in font bad line 3!\nPlease use font.txt to specify the correct characters."},
        {{11, 9}, "Font format error in font bad line 10!\nPlease use font.txt to specify the correct characters."},
        {{12, 16}, "Font format error in bad, too many characters!\nPlease use font.txt to specify the correct "
                   "characters. The error occured around font line 3 coordinates 57, 16"},
    };
    for (const Case& c : cases) {
        Font font;
        std::string error;
        EXPECT_FALSE(buildFont("bad", makeTable(c.layout), 4, font, error));
        EXPECT_EQ(error, c.expected);
    }
}

std::string systemError() {
    // The zeroed buffer leaves the text empty if getText writes nothing.
    char buffer[512] = {};
    variableStore().getText("SYSTEM_ERROR", buffer, sizeof buffer);
    return buffer;
}

TEST(Font, MissingFontIsReportedAndGivesNoFont) {
    clearFontTable();
    EXPECT_EQ(loadFont("no_such_font", 4), nullptr);
    EXPECT_EQ(systemError(), "Missing font file no_such_font.gif. Please check your Oculane install!");
}

TEST(Font, ShippedFontsLoadForEverySize) {
    clearFontTable();
    int previousHeight = 0;
    // Every size must give a font taller than the one for the size before it.
    for (int size = 0; size < kFontSizeCount; ++size) {
        const FontChoice choice = fontForSize(size);
        ASSERT_NE(choice.font, nullptr) << size;
        EXPECT_GT(choice.font->height, previousHeight);
        previousHeight = choice.font->height;
        // Glyphs are indexed from the space character, so c - 32 selects a letter's entry.
        for (char c : std::string("AZaz09")) EXPECT_NE(choice.font->glyphs[c - 32].pixels, nullptr) << size << c;
    }
    // Size 9 is past the range and must give the same font as size 2. Size -1 must give a line
    // spacing of 1.
    EXPECT_EQ(fontForSize(9).font, fontForSize(2).font);
    EXPECT_EQ(fontForSize(-1).lineSpacing, 1);
}

}  // namespace
}  // namespace oc
