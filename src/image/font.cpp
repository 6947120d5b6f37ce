/*
 * Turns a decoded GIF character table into a Font, keeps loaded fonts in one process-wide table
 * keyed by lower-cased name, and draws text with them. buildFont finds the text bands, splits each
 * band's ruler row into cells with RulerReader, copies each cell's glyph rows into one pixel
 * block, and only then points the glyphs into it. loadFont holds the table's mutex for the whole
 * lookup and load, caches only fonts that built, and remembers reported failures so each is
 * reported once. drawOutlinedText and textWidth advance over text the same way.
 */
#include "image/font.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/report.h"
#include "platform/system.h"

namespace oc {

namespace {

// Cell k of band r (1-based) stands for code r + 16k, so 16 bands of 11 cells cover codes 1 ...
// 176; cells below kFirstCode are counted but not kept.
constexpr int kTableRows = 16;
constexpr int kCellsPerRow = 11;
// Code 81 is band 1, cell 5, the blank, whose width resets the gap. The glyph index is code - 49 -
// 32: code 81 gives index 0 (character 32), code 176 gives index 95 (character 127).
constexpr int kFirstCode = 81;
constexpr int kCodeToCharacter = 49;
constexpr const char* kDefaultFontName = "verdana_10_outline";

struct SizeEntry {
    const char* name;
    int glyphGap;
    int lineSpacing;
};
constexpr SizeEntry kSizes[kFontSizeCount] = {
    {"verdana_6_outline", 3, 0},   {"verdana_8_outline", 3, 0},   {"verdana_10_outline", 4, 1},
    {"verdana_12_outline", 6, 2},  {"verdana_24_outline", 12, 3}, {"verdana_36_outline", 18, 3},
    {"verdana_48_outline", 24, 5},
};

struct Band {
    int top = 0;     // the ruler row
    int height = 0;  // rows below the ruler
};

struct Cell {
    int x = 0;
    int width = 0;
};

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A background-only row ends the current band; the next non-background row starts one at that row
// with height 0, and each following one adds 1. Example: rows blank, X, X, X, blank give one band
// with top 1 and height 2.
std::vector<Band> findBands(const GifImage& image, int background) {
    std::vector<Band> bands;
    bool inBand = false;
    for (int y = 0; y < image.height; ++y) {
        const auto row = image.indices.begin() + static_cast<std::ptrdiff_t>(y) * image.width;
        const bool blank = std::all_of(row, row + image.width, [&](std::uint8_t i) { return i == background; });
        if (!blank && !inBand) bands.push_back({y, 0});
        if (!blank && inBand) ++bands.back().height;
        inBand = !blank;
    }
    return bands;
}

// Splits the ruler row into cells; `gap` may change while reading (after the blank).
class RulerReader {
public:
    RulerReader(const GifImage& image, int row, int background)
        : row_(image.indices.data() + static_cast<std::size_t>(row) * image.width),
          width_(image.width), background_(background) {}
    // The next cell from the current position, or false at the end of the row.
    bool next(int gap, Cell& cell) {
        while (x_ < width_ && row_[x_] == background_) ++x_;
        if (x_ >= width_) return false;
        cell.x = x_;
        // end moves only past non-background pixels, so background after the last pixel never
        // counts toward the width.
        int end = x_;  // one past the last cell pixel
        while (x_ < width_) {
            if (row_[x_] != background_) {
                end = ++x_;
                continue;
            }
            int run = 0;
            while (x_ + run < width_ && row_[x_ + run] == background_) ++run;
            // A background run shorter than the gap stays inside the cell; a longer one, or one
            // reaching the row end, closes it with x_ at the run start for the next call to skip.
            // Example, gap 3 and ruler XX.XX...X: cells at x 0 width 5, then x 8 width 1.
            if (run >= gap || x_ + run >= width_) break;
            x_ += run;
        }
        cell.width = end - cell.x;
        return true;
    }

private:
    const std::uint8_t* row_;
    int width_;
    int background_;
    int x_ = 0;
};

// Glyph rows start below the ruler (band.top + 1), top row first. The start is kept as an offset,
// not a pointer, because later appends can move font.pixels.
void copyGlyph(const GifImage& image, const Band& band, const Cell& cell, Font& font, int character,
               std::vector<std::size_t>& offsets) {
    offsets[character] = font.pixels.size();
    for (int y = 0; y < band.height; ++y) {
        const auto row = image.indices.begin() + static_cast<std::ptrdiff_t>(band.top + 1 + y) * image.width + cell.x;
        font.pixels.insert(font.pixels.end(), row, row + cell.width);
    }
    font.glyphs[character].width = cell.width;
    font.glyphs[character].height = band.height;
}

// All three numbers are always passed; a format using fewer ignores the rest. Longer messages are
// cut to fit the buffer.
std::string formatError(const char* format, const std::string& name, int a, int b = 0, int c = 0) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, name.c_str(), a, b, c);
    return buffer;
}

constexpr const char* kLineError =
    "Font format error in font %s line %d!\nPlease use font.txt to specify the correct characters.";
constexpr const char* kTooManyError =
    "Font format error in %s, too many characters!\nPlease use font.txt to specify the correct characters. The "
    "error occured around font line %d coordinates %d, %d";

// Fonts sit behind unique_ptr in a map, so a returned Font pointer stays valid while other fonts
// are added.
struct FontTable {
    std::mutex lock;
    std::map<std::string, std::unique_ptr<Font>> fonts;
    std::set<std::string> reported;  // names whose failure was reported and has not cleared
};

FontTable& fontTable() {
    static FontTable table;
    return table;
}

// Per channel: text x level / 256, plus border x (256 - level) / 256 when bordered, capped at 255.
// Example: level 128, text 200, border 60 gives 100 + 30 = 130; without a border 100.
std::uint8_t mix(std::uint8_t text, std::uint8_t border, bool bordered, unsigned level) {
    const unsigned borderPart = bordered ? border * (256 - level) / 256 : 0;
    return static_cast<std::uint8_t>(std::min(255u, text * level / 256 + borderPart));
}

void drawGlyph(const Font& font, const Glyph& glyph, std::int64_t x, std::int64_t y, const Color& color,
               const Color& border, const Canvas& canvas) {
    for (int row = 0; row < glyph.height; ++row) {
        // Glyph row 0 is the top, so it lands on memory row y + height and the last row on y + 1,
        // upright in the bottom-up image. Only rows are clipped here; columns rely on drawPixel.
        const std::int64_t targetY = y + glyph.height - row;
        if (targetY < 0 || targetY >= canvas.height) continue;
        for (int column = 0; column < glyph.width; ++column) {
            const std::uint8_t index = glyph.pixels[static_cast<std::size_t>(row) * glyph.width + column];
            if (index == font.background) continue;
            // The level is the entry's first byte (red in GIF palette order).
            const unsigned level = font.palette[static_cast<std::size_t>(index) * 3];
            const Color shade{mix(color.red, border.red, border.valid, level),
                              mix(color.green, border.green, border.valid, level),
                              mix(color.blue, border.blue, border.valid, level), true};
            drawPixel(canvas, x + column, targetY, shade);
        }
    }
}

int clampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

bool buildFont(const std::string& name, const GifImage& image, int glyphGap, Font& font, std::string& error) {
    font = Font{};
    font.name = name;
    font.palette = image.palette;
    if (image.indices.empty()) {
        error = formatError(kLineError, name, 1);
        return false;
    }
    font.background = image.indices[0];
    const std::vector<Band> bands = findBands(image, font.background);
    std::vector<std::size_t> offsets(kFontCharacterCount, 0);
    // Until the blank is read the gap is half the glyph gap, at least 1: glyph gap 4 gives 2.
    int gap = std::max(1, glyphGap / 2);
    for (int r = 1; r <= kTableRows; ++r) {
        if (r > static_cast<int>(bands.size())) {
            error = formatError(kLineError, name, r);
            return false;
        }
        const Band& band = bands[r - 1];
        RulerReader ruler(image, band.top, font.background);
        Cell cell;
        int k = 0;
        for (; ruler.next(gap, cell); ++k) {
            if (k >= kCellsPerRow) {
                error = formatError(kTooManyError, name, r, cell.x, band.top);
                return false;
            }
            const int code = r + kTableRows * k;
            if (code < kFirstCode) continue;
            const int character = code - kCodeToCharacter - kFontFirstCharacter;
            copyGlyph(image, band, cell, font, character, offsets);
            // The blank's width sets the gap for the rest of the table: a blank 10 wide gives 4.
            if (code == kFirstCode) gap = std::max(1, cell.width / 2 - 1);
        }
        // Bands 1 ... 15 must hold exactly 11 cells; band 16 may end early, leaving its missing
        // glyphs at width 0 with no pixels.
        if (k != kCellsPerRow && r < kTableRows) {
            error = formatError(kLineError, name, r);
            return false;
        }
    }
    if (bands.size() > kTableRows) {
        error = formatError(kTooManyError, name, kTableRows + 1, 0, bands[kTableRows].top);
        return false;
    }
    for (int i = 0; i < kFontCharacterCount; ++i) {
        Glyph& glyph = font.glyphs[i];
        // Pointers are set only now that font.pixels has stopped growing; glyphs never copied keep
        // null pixels.
        if (glyph.width > 0) glyph.pixels = font.pixels.data() + offsets[i];
        font.height = std::max(font.height, glyph.height);
    }
    return true;
}

const Font* loadFont(const std::string& name, int glyphGap) {
    FontTable& table = fontTable();
    std::lock_guard<std::mutex> guard(table.lock);
    const std::string key = lowerCase(name);
    if (auto found = table.fonts.find(key); found != table.fonts.end()) return found->second.get();
    const std::string path = findDataFile("Fonts/" + name + ".gif");
    std::string error;
    GifImage image;
    auto font = std::make_unique<Font>();
    if (path.empty()) {
        error = key == kDefaultFontName
                    ? std::string("Missing font file 'Fonts/verdana_10_outline.gif'. Please check your Oculane install!")
                    : "Missing font file " + name + ".gif. Please check your Oculane install!";
    } else if (!readGifFile(path, image, error)) {
        error = formatError(kLineError, name, 1);
    } else {
        // Its result is not needed: error is empty here and buildFont sets it only on failure.
        buildFont(name, image, glyphGap, *font, error);
    }
    if (!error.empty()) {
        // Failures are not cached, so the next call reads the file again, but only the first
        // failure per name is reported.
        if (table.reported.insert(key).second) reportError("%s", error.c_str());
        return nullptr;
    }
    // Clearing the name lets a failure after clearFontTable be reported again.
    table.reported.erase(key);
    return table.fonts.emplace(key, std::move(font)).first->second.get();
}

FontChoice fontForSize(int sizeIndex) {
    const SizeEntry& entry = kSizes[sizeIndex >= 0 && sizeIndex < kFontSizeCount ? sizeIndex : kDefaultFontSize];
    return {loadFont(entry.name, entry.glyphGap), entry.lineSpacing};
}

void clearFontTable() {
    FontTable& table = fontTable();
    std::lock_guard<std::mutex> guard(table.lock);
    // Destroys every cached font; Font pointers handed out earlier must not be used after this.
    table.fonts.clear();
    table.reported.clear();
}

int drawText(const Font* font, const char* text, int x, int y, int spacing, const Color& color,
             const Canvas& canvas) {
    return drawOutlinedText(font, text, x, y, spacing, color, Color{}, canvas);
}

int drawOutlinedText(const Font* font, const char* text, int x, int y, int spacing, const Color& color,
                     const Color& border, const Canvas& canvas) {
    if (!font || !text) return x;
    std::int64_t cursor = x;
    for (const char* p = text; *p; ++p) {
        // Through signed char, bytes above 127 turn negative and are skipped without advancing.
        const int c = static_cast<signed char>(*p) - kFontFirstCharacter;
        if (c < 0 || c >= kFontCharacterCount) continue;
        const Glyph& glyph = font->glyphs[c];
        if (glyph.pixels) drawGlyph(*font, glyph, cursor, y, color, border, canvas);
        // A glyph without pixels draws nothing but still advances by its width (0) plus spacing.
        // The 64-bit cursor cannot overflow before clamping.
        cursor += glyph.width + static_cast<std::int64_t>(spacing);
    }
    return clampToInt(cursor);
}

int drawTextLimited(const Font* font, const char* text, int maxCharacters, int x, int y, const Canvas& canvas) {
    if (!text || maxCharacters <= 0) return x;
    const std::string cut(text, std::min<std::size_t>(std::strlen(text), static_cast<std::size_t>(maxCharacters)));
    return drawText(font, cut.c_str(), x, y, 1, colorOfIndex(7), canvas);
}

int textWidth(const Font* font, const char* text, int spacing) {
    if (!font || !text) return 0;
    std::int64_t width = 0;
    for (const char* p = text; *p; ++p) {
        const int c = static_cast<signed char>(*p) - kFontFirstCharacter;
        if (c < 0 || c >= kFontCharacterCount) continue;
        // Same advance as drawOutlinedText, so unclamped, the width equals drawText's return minus
        // the starting x.
        width += font->glyphs[c].width + static_cast<std::int64_t>(spacing);
    }
    return clampToInt(width);
}

}  // namespace oc
