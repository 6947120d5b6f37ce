/*
 * Draws the marker shapes through the draw.h primitives, and turns shape names, size indexes and
 * colour indexes into the inputs those primitives need. marker() clamps the size and thickness,
 * then dispatches on the shape number. The x-mark is drawn row by row as spans. The triangle, star
 * and diamond are built as vertex lists and handed to the same fill or outline polygon routines.
 * markerShapeFromText and markerShapeName map between the names list and the shape numbers 1 ...
 * 13. indicator() chains indicatorSize, indicatorColor and marker with thickness 1, on a Canvas it
 * builds from the raw buffer.
 */
#include "image/markers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <strings.h>

namespace oc {

namespace {

constexpr double kStarInnerRatio = 0.4;

// Each row gets two runs of run = max(1, s/2) pixels, each starting offset = run/2 left of its
// diagonal. For s = 4, run is 2, offset 1 and shift 1, so row y gets x ... x+1 and x-1 ... x.
void xMark(int x, int y, int s, const Color& color, const Canvas& canvas) {
    const std::int64_t run = std::max(1, s / 2);
    const std::int64_t offset = run / 2;
    const std::int64_t firstShift = (s >= 4 && s % 2 == 0) ? 1 : 0;
    // Walks the image rows only, so huge sizes cost no more than the image.
    for (std::int64_t row = 0; row < canvas.height; ++row) {
        const std::int64_t i = row - y;
        // Only rows y-s ... y+s belong to the mark.
        if (i < -s || i > s) continue;
        const std::int64_t first = x + i - offset + firstShift;  // diagonal through (x-s, y-s)
        drawSpan(canvas, row, first, first + run - 1, color);
        const std::int64_t second = x - i - offset;  // diagonal through (x+s, y-s)
        drawSpan(canvas, row, second, second + run - 1, color);
    }
}

std::vector<Point> triangleVertices(int x, int y, int s) {
    return {{double(x), double(y) + s}, {double(x) - s, double(y) - s}, {double(x) + s, double(y) - s}};
}

std::vector<Point> diamondVertices(int x, int y, int s) {
    return {{double(x), double(y) - s}, {double(x) + s, double(y)}, {double(x), double(y) + s}, {double(x) - s, double(y)}};
}

std::vector<Point> starVertices(int x, int y, int s) {
    // s/2 is integer division before it becomes a double, so s = 5 gives an outer radius of 2.
    // Even indexes are the outer points, the first at angle pi/2, that is (x, y+outer), and each
    // step turns 36 degrees.
    const double outer = s / 2;
    std::vector<Point> v;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? outer : outer * kStarInnerRatio;
        const double angle = M_PI / 2 + i * M_PI / 5;
        v.push_back({x + radius * std::cos(angle), y + radius * std::sin(angle)});
    }
    return v;
}

}  // namespace

int markerShapeFromText(const char* text) {
    if (!text) return 0;
    for (int i = 0; i < kMarkerShapeCount; ++i) {
        if (strcasecmp(text, kMarkerShapeNames[i]) == 0) return i + 1;
    }
    // Text that matches no name falls back to strtol, which yields 0 for text without leading
    // digits, and shape 0 draws nothing.
    return static_cast<int>(std::strtol(text, nullptr, 10));
}

const char* markerShapeName(int shape) {
    return shape >= 1 && shape <= kMarkerShapeCount ? kMarkerShapeNames[shape - 1] : "";
}

void marker(int shape, int x, int y, int size, int thickness, const Color& color, const Canvas& canvas) {
    const int s = std::max(size, 0);
    const double t = std::max(thickness, 1);
    // Widened to 64 bits so cx ± s cannot overflow int for large sizes.
    const std::int64_t cx = x, cy = y;
    switch (shape) {
        case kMarkerDot:
            drawPixel(canvas, x, y, color);
            break;
        case kMarkerCrosshair: {
            // s = 10 gives k = 2, so each bar is 5 pixels thick.
            const std::int64_t k = s / 4;
            fillRectangle(canvas, cx - s, cy - k, cx + s, cy + k, color);
            fillRectangle(canvas, cx - k, cy - s, cx + k, cy + s, color);
            break;
        }
        case kMarkerXMark:
            xMark(x, y, s, color, canvas);
            break;
        case kMarkerFilledSquare:
            fillRectangle(canvas, cx - s, cy - s, cx + s, cy + s, color);
            break;
        case kMarkerSquare:
            drawRectangle(canvas, cx - s, cy - s, cx + s, cy + s, static_cast<int>(t), color);
            break;
        case kMarkerFilledCircle:
            fillDisc(canvas, x, y, s, color);
            break;
        case kMarkerCircle:
            drawCircle(canvas, x, y, s, t, color);
            break;
        case kMarkerFilledTriangle:
            fillPolygon(canvas, triangleVertices(x, y, s), color);
            break;
        case kMarkerTriangle:
            drawPolygon(canvas, triangleVertices(x, y, s), t, color);
            break;
        case kMarkerFilledStar:
            fillPolygon(canvas, starVertices(x, y, s), color);
            break;
        case kMarkerStar:
            drawPolygon(canvas, starVertices(x, y, s), t, color);
            break;
        case kMarkerFilledDiamond:
            fillPolygon(canvas, diamondVertices(x, y, s), color);
            break;
        case kMarkerDiamond:
            drawPolygon(canvas, diamondVertices(x, y, s), t, color);
            break;
        // Shape numbers outside 1 ... 13 draw nothing.
        default:
            break;
    }
}

int indicatorSize(int sizeIndex) {
    if (sizeIndex < 0) return 0;
    if (sizeIndex <= 15) return sizeIndex;
    // 16 gives 20 and 21 gives 45, carrying on from 15 at 15; 22 jumps to 100.
    if (sizeIndex <= 21) return 5 * sizeIndex - 60;
    // Indexes beyond any list are capped so the product stays an int; the marker is clipped anyway.
    return (std::min(sizeIndex, 1000000) - 21) * 100;
}

Color indicatorColor(int colorIndex) {
    return colorOfIndex(colorIndex < 0 ? 3 : colorIndex);
}

void indicator(int colorIndex, int sizeIndex, int shapeIndex, int x, int y, unsigned char* image, int width,
               int height) {
    marker(shapeIndex, x, y, indicatorSize(sizeIndex), 1, indicatorColor(colorIndex), Canvas{image, width, height});
}

}  // namespace oc
