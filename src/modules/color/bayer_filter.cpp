// Bayer_Filter: converts a raw Bayer pattern image from a camera sensor into a full color image.
//
// The raw sensor value of every pixel is its "source_channel" byte (Red byte 2, Green byte 1, Blue
// byte 0); "pattern" names the filter colours of the 2 x 2 cell that starts at the first pixel in
// memory (first row, then second). Each pixel keeps its own colour's value and gets the two
// missing ones from the pixels of the 3 x 3 window around it (coordinates past the image edge are
// mirrored without repeating the edge, which keeps the pattern; images one pixel wide or high reuse
// the edge pixel) that carry that colour:
// - Nearest: the first of them in the order here, right, next row, next row right, left, previous
//   row, next row left, previous row right, previous row left;
// - Bilinear: their truncated mean;
// - Edge Aware: as Bilinear, except that green at a red or blue pixel is the mean of the pair
//   (left and right, or previous and next row) whose values differ less, the four when they tie.
// A colour that no pixel of the window carries (one-pixel images) is 0. The result is written with
// byte 2 red, byte 1 green, byte 0 blue. List values outside their options leave the image unchanged.
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

namespace {

enum Method { kNearest = 0, kBilinear = 1, kEdgeAware = 2 };

// Filter colours as pixel bytes (0 blue, 1 green, 2 red) of the cell positions (0,0), (1,0), (0,1), (1,1).
constexpr std::array<std::array<int, 4>, 4> kPatterns = {{{2, 1, 1, 0}, {1, 2, 0, 1}, {1, 0, 2, 1}, {0, 1, 1, 2}}};
constexpr int kSourceByte[] = {2, 1, 0};

struct Offset {
    int dx, dy;
};
// The window in the order Nearest searches it.
constexpr Offset kWindow[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {-1, 0}, {0, -1}, {-1, 1}, {1, -1}, {-1, -1}};

// A coordinate mirrored into 0 ... size - 1 without repeating the edge (the edge itself when size is 1).
int mirrored(int v, int size) {
    if (size == 1) return 0;
    if (v < 0) return -v;
    return v >= size ? 2 * size - 2 - v : v;
}

// Green at a red or blue pixel from its four direct neighbours, along the smoother direction.
int greenBetween(int west, int east, int north, int south) {
    const int across = std::abs(west - east), along = std::abs(north - south);
    if (across < along) return (west + east) / 2;
    if (along < across) return (north + south) / 2;
    return (west + east + north + south) / 4;
}

class Mosaic {
public:
    Mosaic(const unsigned char* raw, int source, int width, int height, const std::array<int, 4>& pattern)
        : raw_(raw), source_(source), width_(width), height_(height), pattern_(pattern) {}

    int colorAt(int x, int y) const { return pattern_[(y & 1) * 2 + (x & 1)]; }
    int valueAt(int x, int y) const {
        return raw_[(static_cast<std::size_t>(mirrored(y, height_)) * width_ + mirrored(x, width_)) * 3 + source_];
    }
    bool sameColor(int x, int y, int dx, int dy, int color) const {
        return colorAt(mirrored(x + dx, width_), mirrored(y + dy, height_)) == color;
    }

    int nearest(int x, int y, int color) const {
        for (const Offset o : kWindow) {
            if (sameColor(x, y, o.dx, o.dy, color)) return valueAt(x + o.dx, y + o.dy);
        }
        return 0;
    }

    int mean(int x, int y, int color) const {
        int sum = 0, count = 0;
        for (const Offset o : kWindow) {
            if (!sameColor(x, y, o.dx, o.dy, color)) continue;
            sum += valueAt(x + o.dx, y + o.dy);
            ++count;
        }
        return count == 0 ? 0 : sum / count;
    }

    // Green at a red or blue pixel along the smoother direction.
    int greenAlongEdge(int x, int y) const {
        return greenBetween(valueAt(x - 1, y), valueAt(x + 1, y), valueAt(x, y - 1), valueAt(x, y + 1));
    }

private:
    const unsigned char* raw_;
    int source_, width_, height_;
    std::array<int, 4> pattern_;
};

// The positions of the 3 x 3 window that carry each colour around a pixel of each cell position,
// as byte offsets in search order (for windows inside the image; a missing colour has 2 or 4).
struct ColorTaps {
    int count = 0;
    std::ptrdiff_t offsets[5] = {};
};

class InteriorTaps {
public:
    InteriorTaps(const std::array<int, 4>& pattern, int width) : pattern_(pattern) {
        for (int cell = 0; cell < 4; ++cell) {
            for (const Offset o : kWindow) {
                const int color = pattern[(((cell >> 1) + o.dy) & 1) * 2 + (((cell & 1) + o.dx) & 1)];
                ColorTaps& where = taps_[cell][color];
                where.offsets[where.count++] = (static_cast<std::ptrdiff_t>(o.dy) * width + o.dx) * 3;
            }
        }
    }
    int colorOf(int cell) const { return pattern_[cell]; }
    const ColorTaps& of(int cell, int color) const { return taps_[cell][color]; }

private:
    std::array<int, 4> pattern_;
    ColorTaps taps_[4][3];
};

}  // namespace

class BayerCore final : public virtual ModuleCore {
public:
    BayerCore() {
        declareInt("pattern", pattern_, 0);
        declareInt("method", method_, kBilinear);
        declareInt("source_channel", sourceChannel_, 1);
    }

    int process(unsigned char* image, void*, unsigned char* spare, int width, int height, int) override {
        if (width < 1 || height < 1 || pattern_ < 0 || pattern_ > 3 || method_ < kNearest || method_ > kEdgeAware ||
            sourceChannel_ < 0 || sourceChannel_ > 2) {
            return 1;
        }
        std::memcpy(spare, image, static_cast<std::size_t>(width) * height * 3);
        const Mosaic mosaic(spare, kSourceByte[sourceChannel_], width, height, kPatterns[pattern_]);
        const InteriorTaps taps(kPatterns[pattern_], width);
        const int source = kSourceByte[sourceChannel_];
        const bool greenAlongEdges = width > 1 && height > 1;
        for (int y = 0; y < height; ++y) {
            unsigned char* row = image + static_cast<std::size_t>(y) * width * 3;
            const bool innerRow = y > 0 && y < height - 1 && width > 2;
            const int innerEnd = innerRow ? width - 1 : 0;  // columns 1 ... width - 2 inside
            // Every column of an edge row; only the first and the last of an inner row.
            for (int x = 0; x < width; x = x == 0 && innerRow ? innerEnd : x + 1) {
                fillAtEdge(mosaic, x, y, row + 3 * x, greenAlongEdges);
            }
            if (!innerRow) continue;
            const unsigned char* raw = spare + (row - image) + source;
            const int cellRow = (y & 1) * 2;
            switch (method_) {
                case kNearest: fillInteriorRow<kNearest>(taps, raw, cellRow, row, width); break;
                case kBilinear: fillInteriorRow<kBilinear>(taps, raw, cellRow, row, width); break;
                default: fillInteriorRow<kEdgeAware>(taps, raw, cellRow, row, width); break;
            }
        }
        return 1;
    }

private:
    // A pixel near the edge, through the mirrored window.
    void fillAtEdge(const Mosaic& mosaic, int x, int y, unsigned char* out, bool greenAlongEdges) const {
        const int own = mosaic.colorAt(x, y);
        for (int color = 0; color < 3; ++color) {
            int value;
            if (color == own) {
                value = mosaic.valueAt(x, y);
            } else if (method_ == kNearest) {
                value = mosaic.nearest(x, y, color);
            } else if (color == 1 && greenAlongEdges && method_ == kEdgeAware) {
                value = mosaic.greenAlongEdge(x, y);
            } else {
                value = mosaic.mean(x, y, color);
            }
            out[color] = static_cast<unsigned char>(value);
        }
    }

    // Columns 1 ... width - 2 of a row whose windows lie inside the image: the same rule read at
    // fixed offsets from each pixel's raw value (`raw` points at the row's first one).
    template <int kMethod>
    static void fillInteriorRow(const InteriorTaps& taps, const unsigned char* raw, int cellRow, unsigned char* out,
                                int width) {
        const std::ptrdiff_t below = 3 * static_cast<std::ptrdiff_t>(width);
        for (int x = 1; x < width - 1; ++x) {
            const unsigned char* here = raw + 3 * x;
            const int cell = cellRow + (x & 1);
            const int own = taps.colorOf(cell);
            for (int color = 0; color < 3; ++color) {
                const ColorTaps& where = taps.of(cell, color);
                int value;
                if (color == own) {
                    value = *here;
                } else if (kMethod == kNearest) {
                    value = here[where.offsets[0]];
                } else if (kMethod == kEdgeAware && color == 1) {
                    value = greenBetween(here[-3], here[3], here[-below], here[below]);
                } else {
                    int sum = 0;
                    for (int k = 0; k < where.count; ++k) sum += here[where.offsets[k]];
                    value = sum >> (where.count / 2);  // a missing colour has 2 or 4 taps
                }
                out[3 * x + color] = static_cast<unsigned char>(value);
            }
        }
    }

    int pattern_ = 0, method_ = kBilinear, sourceChannel_ = 1;
};

namespace {
constexpr const char* kInputs =
    "pattern,list,0:RGGB;1:GRBG;2:GBRG;3:BGGR,Pattern,Options,The arrangement of the color filters on the sensor\n"
    "method,list,0:Nearest;1:Bilinear;2:Edge Aware,Method,Options,How the missing color values are interpolated\n"
    "source_channel,list,0:Red;1:Green;2:Blue,Source Channel,Options,The byte of each pixel that holds the raw sensor value\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition BayerCoreDefinition = {
    "BayerCore", "Filters",
    "Converts a raw Bayer pattern image from a camera sensor into a full color image.",
    "Bayer_Filter.php", kInputs, kOutputs, &createModule<BayerCore>};

}  // namespace oc::modules
