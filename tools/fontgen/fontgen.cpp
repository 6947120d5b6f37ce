// Writes the library's bitmap fonts (Fonts/verdana_<points>_outline.gif) from a TrueType font,
// as light glyphs with a dark outline, in the character-table layout the library reads:
// 16 rows of 11 cells; cell k of row r stands for code r + 16k, codes 81 ... 176 for the
// characters 32 ... 127. Each row starts with a ruler pixel row marking the cells; the first
// (unused) cell of every row is filled so that a row never looks broken by an empty pixel row.
//
//   oculane_fontgen <font.ttf> <output folder>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "gif_writer.h"

namespace {

// Layout of the character table: 16 rows of 11 cells. Code r + 16k sits in row r, cell k, and only
// codes from kFirstCode on get a glyph.
constexpr int kRows = 16;
constexpr int kCellsPerRow = 11;
constexpr int kFirstCode = 81;
// Width of a cell that gets no glyph: the codes below kFirstCode, including the filled first cell
// of each row.
constexpr int kUnusedCellWidth = 2;
// Palette indices: 0 background, 1 ruler, and 2 ... 255 for the 254 grey levels from black to
// white.
constexpr std::uint8_t kBackground = 0;
constexpr std::uint8_t kRuler = 1;
constexpr std::uint8_t kFirstShade = 2;
constexpr int kShades = 254;

struct Size {
    // glyphGap is the margin in pixels between cells and around the sheet, growing with the point
    // size.
    int points;
    int glyphGap;
};
constexpr Size kSizes[] = {{6, 3}, {8, 3}, {10, 4}, {12, 6}, {24, 12}, {36, 18}, {48, 24}};

// One cell: palette indices, top row first.
struct Cell {
    int width = kUnusedCellWidth;
    // Holds width x font height indices, row by row.
    std::vector<std::uint8_t> pixels;  // empty: all background
};

std::vector<std::uint8_t> makePalette() {
    std::vector<std::uint8_t> palette(256 * 3, 0);
    palette[0] = 255, palette[1] = 0, palette[2] = 255;  // background: magenta, never drawn
    palette[3] = 255, palette[4] = 0, palette[5] = 0;    // ruler
    for (int i = 0; i < kShades; ++i) {
        // Grey i maps to round(i x 255 / 253): shade 0 is black, shade 253 white.
        const auto level = static_cast<std::uint8_t>(std::lround(i * 255.0 / (kShades - 1)));
        for (int c = 0; c < 3; ++c) palette[(kFirstShade + i) * 3 + c] = level;
    }
    return palette;
}

class GlyphRenderer {
public:
    // Takes a pixel size. The outline is 1/16 of it and at least 1, so 16 px gives 1 and 64 px
    // gives 4. Ascent and descent come from FreeType's 26.6 fixed-point metrics, rounded up to
    // whole pixels.
    GlyphRenderer(FT_Face face, int pixels) : face_(face) {
        FT_Set_Pixel_Sizes(face_, 0, pixels);
        outline_ = std::max(1, pixels / 16);
        ascent_ = static_cast<int>(std::ceil(face_->size->metrics.ascender / 64.0));
        descent_ = static_cast<int>(std::ceil(-face_->size->metrics.descender / 64.0));
    }
    // Every cell has the same height: ascent plus descent, with room for the outline above and
    // below.
    int height() const { return ascent_ + descent_ + 2 * outline_; }

    Cell render(int character) const {
        Cell cell;
        // A character FreeType cannot load yields a narrow empty cell.
        if (FT_Load_Char(face_, character, FT_LOAD_RENDER) != 0) return cell;
        const FT_GlyphSlot slot = face_->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // A glyph that starts left of its origin shifts the drawing right by that much, so no ink
        // is cut off.
        const int left = std::min(0, slot->bitmap_left);
        const int advance = static_cast<int>(std::lround(slot->advance.x / 64.0));
        // The cell spans the advance or the ink's right edge, whichever is further, plus an
        // outline on both sides. For example, advance 9, bitmap_left 1, width 7 and outline 1 give
        // max(9, 8) - 0 + 2 = 11.
        cell.width = std::max<int>(advance, slot->bitmap_left + static_cast<int>(bitmap.width)) - left + 2 * outline_;
        const int h = height();
        std::vector<float> coverage(static_cast<std::size_t>(cell.width) * h, 0.0f);
        const int originX = outline_ + slot->bitmap_left - left;
        // Baselines line up at outline + ascent from the cell top. bitmap_top counts up from the
        // baseline.
        const int originY = outline_ + ascent_ - slot->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int x = originX + static_cast<int>(column), y = originY + static_cast<int>(row);
                // Ink outside the cell, such as a descender deeper than the font's descent, is
                // dropped.
                if (x < 0 || y < 0 || x >= cell.width || y >= h) continue;
                coverage[static_cast<std::size_t>(y) * cell.width + x] =
                    bitmap.buffer[row * bitmap.pitch + column] / 255.0f;
            }
        }
        cell.pixels = shade(coverage, cell.width, h);
        return cell;
    }

private:
    // Pixels near the glyph form the outline (dark); the glyph's coverage lightens them.
    std::vector<std::uint8_t> shade(const std::vector<float>& coverage, int width, int h) const {
        std::vector<std::uint8_t> out(coverage.size(), kBackground);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < width; ++x) {
                float near = 0.0f;
                // The largest coverage within a rough disk of radius outline decides whether a
                // pixel is near enough to ink. dx² + dy² ≤ o² + o includes a little more than the
                // exact circle.
                for (int dy = -outline_; dy <= outline_; ++dy)
                    for (int dx = -outline_; dx <= outline_; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= h) continue;
                        if (dx * dx + dy * dy > outline_ * outline_ + outline_) continue;
                        near = std::max(near, coverage[static_cast<std::size_t>(ny) * width + nx]);
                    }
                // Pixels too far from any ink stay background.
                if (near < 0.3f) continue;
                const float own = coverage[static_cast<std::size_t>(y) * width + x];
                // A pixel's own coverage picks the shade: no ink gives black (index 2), full ink
                // gives white (index 255). This yields a dark rim with a light body.
                out[static_cast<std::size_t>(y) * width + x] =
                    static_cast<std::uint8_t>(kFirstShade + std::lround(own * (kShades - 1)));
            }
        }
        return out;
    }

    FT_Face face_;
    int outline_ = 1;
    int ascent_ = 0;
    int descent_ = 0;
};

bool writeFont(FT_Face face, const Size& size, const std::string& folder) {
    // Points are turned into pixels at 96 per inch: 12 pt gives 16 px, 6 pt gives 8 px.
    const GlyphRenderer renderer(face, static_cast<int>(std::lround(size.points * 96.0 / 72.0)));
    const int cellHeight = renderer.height();
    const int gap = size.glyphGap;
    std::vector<std::vector<Cell>> rows(kRows, std::vector<Cell>(kCellsPerRow));
    for (int r = 1; r <= kRows; ++r) {
        for (int k = 0; k < kCellsPerRow; ++k) {
            const int code = r + kRows * k;
            // Codes 81 ... 176 are rendered as characters 32 ... 127. For example, row 1, cell 5
            // is code 81, a space. Cells 0 ... 4 of every row stay unrendered.
            if (code >= kFirstCode) rows[r - 1][k] = renderer.render(code - 49);
        }
        // The first cell is unused: filled, it keeps the row's band unbroken.
        Cell& filler = rows[r - 1][0];
        // Cell 0 keeps its narrow width and is filled entirely with the ruler index.
        filler.pixels.assign(static_cast<std::size_t>(filler.width) * cellHeight, kRuler);
    }
    int width = 0;
    for (const auto& row : rows) {
        int w = gap;
        // The sheet is as wide as its widest row: a gap, then each cell followed by a gap.
        for (const Cell& cell : row) w += cell.width + gap;
        width = std::max(width, w);
    }
    // The height is a gap at the top, 16 rows each made of one ruler row plus the cell height, 15
    // gaps between rows, and a gap at the bottom.
    const int height = gap + kRows * (1 + cellHeight) + (kRows - 1) * gap + gap;
    std::vector<std::uint8_t> image(static_cast<std::size_t>(width) * height, kBackground);
    for (int r = 0; r < kRows; ++r) {
        const int top = gap + r * (1 + cellHeight + gap);
        int x = gap;
        for (const Cell& cell : rows[r]) {
            // The ruler row above each cell marks that cell's exact horizontal extent.
            std::fill_n(image.begin() + static_cast<std::ptrdiff_t>(top) * width + x, cell.width, kRuler);
            // Cells without pixels leave background below their ruler.
            if (!cell.pixels.empty()) {
                for (int y = 0; y < cellHeight; ++y) {
                    std::copy_n(cell.pixels.begin() + static_cast<std::ptrdiff_t>(y) * cell.width, cell.width,
                                image.begin() + static_cast<std::ptrdiff_t>(top + 1 + y) * width + x);
                }
            }
            x += cell.width + gap;
        }
    }
    // The file name is built from the point size alone: verdana_<points>_outline.gif.
    const std::string path = folder + "/verdana_" + std::to_string(size.points) + "_outline.gif";
    if (!oc::tools::writeGif(path, width, height, image, makePalette())) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s: %d x %d\n", path.c_str(), width, height);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <font.ttf> <output folder>\n", argv[0]);
        return 2;
    }
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    bool ok = true;
    // writeFont comes before && ok, so every size is still attempted after an earlier one fails,
    // and the exit code reports any failure.
    for (const Size& size : kSizes) ok = writeFont(face, size, argv[2]) && ok;
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok ? 0 : 1;
}
