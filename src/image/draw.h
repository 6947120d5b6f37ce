// Drawing primitives over 24-bit images (3 bytes per pixel: blue, green, red; the first memory row
// is the bottom of the picture). Every primitive clips to the image, so coordinates anywhere in
// the int range, negative sizes and thicknesses, and zero-size images are all safe: nothing is
// ever written outside width x height pixels.
//
// Pixel rules:
// - A line of thickness 1 or less is a Bresenham line that includes both end points. A thicker
//   line is the filled rectangle of that width around the segment with round caps, so lines of a
//   polyline join without gaps.
// - Polygons are filled by scanlines through pixel centres: a pixel (x, y) is inside when it lies
//   between two crossings of row y with the edges (even-odd rule), edges included.
// - A disc of radius r holds the pixels whose distance from the centre is below r + 0.5; a circle
//   of thickness t the pixels whose distance lies in [r - t/2, r + t/2).
// - Angles are in degrees, 0 pointing right (+x) and growing counter-clockwise as the picture is
//   seen (toward +y in memory rows, which is up in the picture).
#pragma once
#include <cstdint>
#include <vector>

#include "core/catalog_text.h"
#include "core/parameters.h"

namespace oc {

// The line thicknesses offered for drawing, in pixels.
inline constexpr auto kThicknessOptions = catalogText("1;1.5;2;3;4;5;6;7;8;9;10;15;20;25;30;35;40;45;50");

// An image the primitives draw into. Pixels null or a side below 1: nothing is drawn.
struct Canvas {
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;

    bool contains(std::int64_t x, std::int64_t y) const {
        return pixels && x >= 0 && y >= 0 && x < width && y < height;
    }
};

struct Point {
    double x = 0;
    double y = 0;
};

void drawPixel(const Canvas& canvas, std::int64_t x, std::int64_t y, const Color& color);
// Pixels x0 ... x1 (both included) of row y.
void drawSpan(const Canvas& canvas, std::int64_t y, std::int64_t x0, std::int64_t x1, const Color& color);
void fillCanvas(const Canvas& canvas, const Color& color);
// The filled axis-aligned rectangle with corners (x0, y0) and (x1, y1), both included.
void fillRectangle(const Canvas& canvas, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                   const Color& color);
// Its outline, `thickness` pixels wide inside the rectangle (below 1: 1).
void drawRectangle(const Canvas& canvas, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                   int thickness, const Color& color);

void drawLine(const Canvas& canvas, double x0, double y0, double x1, double y1, double thickness,
              const Color& color);
void fillPolygon(const Canvas& canvas, const std::vector<Point>& vertices, const Color& color);
// The closed outline through the vertices.
void drawPolygon(const Canvas& canvas, const std::vector<Point>& vertices, double thickness, const Color& color);

void fillDisc(const Canvas& canvas, double cx, double cy, double radius, const Color& color);
void drawCircle(const Canvas& canvas, double cx, double cy, double radius, double thickness, const Color& color);
// The part of the circle from startDegrees counter-clockwise to endDegrees; with `filled` the pie
// sector. A range of 360 degrees or more (or start equal to end) is the whole circle.
void drawArc(const Canvas& canvas, double cx, double cy, double radius, double startDegrees, double endDegrees,
             double thickness, bool filled, const Color& color);
// A line from start to end with a filled head at the end: the head is headSize long and as wide.
void drawArrow(const Canvas& canvas, double x0, double y0, double x1, double y1, double thickness, double headSize,
               const Color& color);

// Darkens the pixels of the rectangle (corners included) to half their value, to set text off.
void dimRectangle(const Canvas& canvas, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);

}  // namespace oc
