// Writes a PNG sheet of every marker shape at several sizes and colours, the drawing primitives
// and the text of every bitmap font, for looking at by eye.
//
//   oculane_gallery <output.png>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "image/draw.h"
#include "image/font.h"
#include "image/markers.h"
#include "png_writer.h"

namespace {

// Sheet size in pixels. The canvas holds 3 bytes per pixel.
constexpr int kWidth = 1000;
constexpr int kHeight = 900;

// Picture rows counted from the top, as the sheet is laid out; memory rows run from the bottom.
int fromTop(int row) {
    // For example, picture row 0 is memory row 899.
    return kHeight - 1 - row;
}

void drawMarkers(const oc::Canvas& canvas) {
    const int sizes[] = {2, 4, 7, 12, 20};
    for (int shape = 1; shape <= oc::kMarkerShapeCount; ++shape) {
        // One column per shape, 72 px apart, with five sizes stacked 50 px apart.
        const int x = 40 + (shape - 1) * 72;
        for (int i = 0; i < 5; ++i) {
            const int y = fromTop(30 + i * 50);
            // Line widths run 1, 1, 2, 2, 3. With m = (shape + i) % 8, the colour index is 1 + m
            // for m up to 6 and 9 for m = 7, so index 8 is never chosen here.
            oc::marker(shape, x, y, sizes[i], 1 + i / 2, oc::colorOfIndex(1 + (shape + i) % 8 + (shape + i) % 8 / 7),
                       canvas);
        }
        // Names alternate between two heights so that labels of neighbouring columns do not run
        // into each other.
        oc::drawTextLimited(oc::fontForSize(0).font, oc::markerShapeName(shape), 14, x - 30, fromTop(shape % 2 ? 272 : 286), canvas);
    }
}

void drawIndicators(const oc::Canvas& canvas) {
    for (int color = 1; color <= 8; ++color) {
        for (int size = 0; size < 6; ++size) {
            // One row per colour index, 22 px apart, with sizes 2 ... 12 side by side. The
            // colour's name follows in that colour.
            oc::indicator(color, size * 2 + 2, oc::kMarkerFilledDiamond, 40 + size * 40, fromTop(300 + color * 22),
                          canvas.pixels, canvas.width, canvas.height);
        }
        oc::drawText(oc::fontForSize(1).font, oc::colorIndexName(color), 280, fromTop(306 + color * 22), 0,
                     oc::colorOfIndex(color), canvas);
    }
}

void drawPrimitives(const oc::Canvas& canvas) {
    const oc::Color white = oc::colorOfIndex(7), yellow = oc::colorOfIndex(8), orange = oc::colorOfIndex(4);
    for (int i = 0; i < 8; ++i) {
        // Eight lines of length 140 fan out from one point at angles 0 ... 157.5 degrees, with
        // widths 1 ... 8. Memory rows run upward, so adding the sine moves up in the picture.
        oc::drawLine(canvas, 450, fromTop(480), 450 + 140 * std::cos(i * M_PI / 8), fromTop(480) + 140 * std::sin(i * M_PI / 8),
                     1 + i, white);
    }
    oc::drawArc(canvas, 650, fromTop(400), 60, 30, 300, 4, false, yellow);
    oc::drawArc(canvas, 800, fromTop(400), 60, 200, 340, 1, true, orange);
    oc::drawArrow(canvas, 560, fromTop(500), 940, fromTop(330), 3, 20, oc::colorOfIndex(3));
    oc::drawPolygon(canvas, {{880, double(fromTop(470))}, {980, double(fromTop(480))}, {930, double(fromTop(380))}}, 2,
                    oc::colorOfIndex(5));
}

void drawFonts(const oc::Canvas& canvas) {
    int top = 520;
    for (int size = 0; size < oc::kFontSizeCount; ++size) {
        const oc::FontChoice choice = oc::fontForSize(size);
        if (!choice.font) continue;
        // The position is advanced before drawing, by the font's height plus its line spacing, so
        // each line sits below the one before. Sizes without a font take no room.
        top += choice.font->height + choice.lineSpacing;
        const std::string text = std::string(oc::fontSizeLabel(size)) + ": Quick fox 0123 {[()]} @#%&*";
        oc::drawText(choice.font, text.c_str(), 10, fromTop(top), 0, oc::colorOfIndex(size % 2 ? 7 : 8), canvas);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
        return 2;
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 3);
    const oc::Canvas canvas{pixels.data(), kWidth, kHeight};
    // A background that runs from dark to light, so outlined text can be judged on both.
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Brightness runs from 40 at the left edge to 189 at the right, with blue 20 above the
            // other two.
            const auto level = static_cast<std::uint8_t>(40 + 150 * x / kWidth);
            oc::drawPixel(canvas, x, y, oc::Color{level, level, static_cast<std::uint8_t>(level + 20), true});
        }
    }
    drawMarkers(canvas);
    drawIndicators(canvas);
    drawPrimitives(canvas);
    drawFonts(canvas);
    // The PNG writer flips the rows, so the file shows the picture top row first.
    if (!oc::tools::writePng(argv[1], pixels, kWidth, kHeight)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
