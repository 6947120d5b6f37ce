/*
 * Rasterises shapes onto a canvas of three bytes per pixel, stored row after row with no padding
 * and in blue, green, red order. Public shapes reject non-finite input and clamp far coordinates,
 * then reduce to pixels or horizontal spans: thick lines become a quadrilateral with two end
 * discs, discs and circles become rings filled row by row, and polygons are scanned row by row.
 * drawPixel and drawSpan clip to the canvas, while drawArc and dimRectangle bound their own loops
 * and write directly. No state is kept between calls.
 */
#include "image/draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace oc {

namespace {

// Coordinates beyond this are far outside any image; clamping them keeps every later
// conversion to integers defined without changing what is drawn.
constexpr double kFarAway = 1e12;

bool usable(const Canvas& canvas) {
    return canvas.pixels && canvas.width > 0 && canvas.height > 0;
}

// One NaN or infinity drops the whole shape, because clampFar would leave a NaN as it is and
// non-finite values have no integer conversion.
bool finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

double clampFar(double v) {
    return std::clamp(v, -kFarAway, kFarAway);
}

// There is no bounds check here, so callers must pass in-range coordinates. On a canvas 10 pixels
// wide, pixel (2, 1) starts at byte (1 * 10 + 2) * 3 = 36.
void writePixel(const Canvas& canvas, std::int64_t x, std::int64_t y, const Color& color) {
    unsigned char* p = canvas.pixels + (static_cast<std::size_t>(y) * canvas.width + x) * 3;
    p[0] = color.blue;
    p[1] = color.green;
    p[2] = color.red;
}

// Plain Bresenham between two points that lie near the image; pixels outside are skipped.
void bresenham(const Canvas& canvas, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
               const Color& color) {
    // dy is kept negative so that a single error term tracks both axes. From (0,0) to (2,1): error
    // 1 moves x and y to (1,1), then error 2 moves only x to (2,1).
    const std::int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1;
    const std::int64_t dy = y1 > y0 ? y0 - y1 : y1 - y0;  // negative
    const std::int64_t sx = x0 < x1 ? 1 : -1;
    const std::int64_t sy = y0 < y1 ? 1 : -1;
    std::int64_t error = dx + dy;
    while (true) {
        drawPixel(canvas, x0, y0, color);
        if (x0 == x1 && y0 == y1) break;
        const std::int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

// Cuts the segment to the box [low, high] x [lowY, highY] (Liang-Barsky); false when it misses.
bool clipSegment(double& x0, double& y0, double& x1, double& y1, double lowX, double lowY, double highX,
                 double highY) {
    // For each side, p is the motion toward the outside and q is the distance to that side. A p of
    // 0 means the segment is parallel, and it misses only when q is negative. Clipping x from -10
    // to 10 to [-1, 5] gives t0 0.45 and t1 0.75, so the ends become -1 and 5.
    const double dx = x1 - x0, dy = y1 - y0;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - lowX, highX - x0, y0 - lowY, highY - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) return false;
    }
    const double sx = x0, sy = y0;
    x0 = sx + t0 * dx;
    y0 = sy + t0 * dy;
    x1 = sx + t1 * dx;
    y1 = sy + t1 * dy;
    return true;
}

// drawLine has clamped every coordinate to 1e12, so the casts are defined. The clip box reaches
// one pixel past each edge and the clipped ends are rounded again; drawPixel drops any walked
// pixel that still falls outside.
void thinLine(const Canvas& canvas, double x0, double y0, double x1, double y1, const Color& color) {
    double ax = std::round(x0), ay = std::round(y0), bx = std::round(x1), by = std::round(y1);
    const bool inside = canvas.contains(static_cast<std::int64_t>(ax), static_cast<std::int64_t>(ay)) &&
                        canvas.contains(static_cast<std::int64_t>(bx), static_cast<std::int64_t>(by));
    if (!inside) {
        // Only the part near the image is walked, so far-away end points cost nothing.
        if (!clipSegment(ax, ay, bx, by, -1.0, -1.0, canvas.width, canvas.height)) return;
        ax = std::round(ax);
        ay = std::round(ay);
        bx = std::round(bx);
        by = std::round(by);
    }
    bresenham(canvas, static_cast<std::int64_t>(ax), static_cast<std::int64_t>(ay), static_cast<std::int64_t>(bx),
              static_cast<std::int64_t>(by), color);
}

// Fills the pixels of row y whose distance to (cx, y-offset dy) is below `outer` and not below
// `inner` (inner <= 0: the whole span).
void ringRow(const Canvas& canvas, double cx, std::int64_t y, double dy, double inner, double outer,
             const Color& color) {
    // floor + 1 and ceil − 1 keep only pixels strictly inside. With cx 5, outer 3 and dy 0 the
    // span is 3 ... 7, and pixels 2 and 8, lying exactly at 3, are left out. The hole is cut the
    // same way, so inner 1 removes only pixel 5.
    const double outerSquare = outer * outer - dy * dy;
    if (outerSquare <= 0.0) return;
    const double half = std::sqrt(outerSquare);
    const auto left = static_cast<std::int64_t>(std::floor(cx - half)) + 1;
    const auto right = static_cast<std::int64_t>(std::ceil(cx + half)) - 1;
    const double innerSquare = inner > 0.0 ? inner * inner - dy * dy : 0.0;
    if (innerSquare <= 0.0) {
        drawSpan(canvas, y, left, right, color);
        return;
    }
    const double hole = std::sqrt(innerSquare);
    const auto holeLeft = static_cast<std::int64_t>(std::floor(cx - hole)) + 1;
    const auto holeRight = static_cast<std::int64_t>(std::ceil(cx + hole)) - 1;
    drawSpan(canvas, y, left, holeLeft - 1, color);
    drawSpan(canvas, y, holeRight + 1, right, color);
}

void fillRing(const Canvas& canvas, double cx, double cy, double inner, double outer, const Color& color) {
    // Rows run from ceil(cy − outer) to floor(cy + outer), clipped to the canvas: cy 2.5 with
    // outer 1 gives rows 2 and 3. Capping outer keeps its square finite.
    if (!usable(canvas) || !finite({cx, cy, inner, outer}) || outer <= 0.0) return;
    cx = clampFar(cx);
    cy = clampFar(cy);
    outer = std::min(outer, kFarAway);
    const double top = std::max(std::ceil(cy - outer), 0.0);
    const double bottom = std::min(std::floor(cy + outer), canvas.height - 1.0);
    for (double y = top; y <= bottom; y += 1.0) {
        ringRow(canvas, cx, static_cast<std::int64_t>(y), y - cy, inner, outer, color);
    }
}

double normalizedDegrees(double degrees) {
    // fmod keeps the sign of its first argument, so -90 becomes 270 and 450 becomes 90.
    double d = std::fmod(degrees, 360.0);
    return d < 0.0 ? d + 360.0 : d;
}

}  // namespace

void drawPixel(const Canvas& canvas, std::int64_t x, std::int64_t y, const Color& color) {
    if (canvas.contains(x, y)) writePixel(canvas, x, y, color);
}

void drawSpan(const Canvas& canvas, std::int64_t y, std::int64_t x0, std::int64_t x1, const Color& color) {
    if (!usable(canvas) || y < 0 || y >= canvas.height) return;
    x0 = std::max<std::int64_t>(x0, 0);
    x1 = std::min<std::int64_t>(x1, canvas.width - 1);
    for (std::int64_t x = x0; x <= x1; ++x) writePixel(canvas, x, y, color);
}

void fillCanvas(const Canvas& canvas, const Color& color) {
    fillRectangle(canvas, 0, 0, canvas.width - 1, canvas.height - 1, color);
}

void fillRectangle(const Canvas& canvas, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                   const Color& color) {
    if (!usable(canvas)) return;
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    y0 = std::max<std::int64_t>(y0, 0);
    y1 = std::min<std::int64_t>(y1, canvas.height - 1);
    for (std::int64_t y = y0; y <= y1; ++y) drawSpan(canvas, y, x0, x1, color);
}

void drawRectangle(const Canvas& canvas, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                   int thickness, const Color& color) {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    // t is the width beyond one pixel, so each band is t + 1 pixels wide and the sides skip the
    // rows that the top and bottom bands cover. Thickness 2 on 0 ... 9 gives bands 0-1 and 8-9; on
    // 0 ... 3 the bands meet, so the rectangle is filled.
    const std::int64_t t = std::max(thickness, 1) - 1;
    if (x1 - x0 <= 2 * t + 1 || y1 - y0 <= 2 * t + 1) {
        fillRectangle(canvas, x0, y0, x1, y1, color);  // the border covers it all
        return;
    }
    fillRectangle(canvas, x0, y0, x1, y0 + t, color);
    fillRectangle(canvas, x0, y1 - t, x1, y1, color);
    fillRectangle(canvas, x0, y0 + t + 1, x0 + t, y1 - t - 1, color);
    fillRectangle(canvas, x1 - t, y0 + t + 1, x1, y1 - t - 1, color);
}

void drawLine(const Canvas& canvas, double x0, double y0, double x1, double y1, double thickness,
              const Color& color) {
    if (!usable(canvas) || !finite({x0, y0, x1, y1})) return;
    x0 = clampFar(x0);
    y0 = clampFar(y0);
    x1 = clampFar(x1);
    y1 = clampFar(y1);
    // A thick line is a quadrilateral offset by half the thickness along the normal, plus two end
    // discs. fillDisc adds 0.5 back to half − 0.5, so the caps have radius `half` like the body. A
    // zero-length line is just the discs.
    if (!(thickness > 1.0)) {  // also NaN
        thinLine(canvas, x0, y0, x1, y1, color);
        return;
    }
    const double half = std::min(thickness, kFarAway) / 2.0;
    const double length = std::hypot(x1 - x0, y1 - y0);
    if (length > 0.0) {
        const double nx = -(y1 - y0) / length * half, ny = (x1 - x0) / length * half;
        fillPolygon(canvas, {{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, color);
    }
    fillDisc(canvas, x0, y0, half - 0.5, color);
    fillDisc(canvas, x1, y1, half - 0.5, color);
}

void fillPolygon(const Canvas& canvas, const std::vector<Point>& vertices, const Color& color) {
    if (!usable(canvas) || vertices.empty()) return;
    std::vector<Point> v;
    v.reserve(vertices.size());
    for (const Point& p : vertices) {
        if (!finite({p.x, p.y})) return;
        v.push_back({clampFar(p.x), clampFar(p.y)});
    }
    double low = v[0].y, high = v[0].y;
    for (const Point& p : v) {
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    const double top = std::max(std::ceil(low), 0.0);
    const double bottom = std::min(std::floor(high), canvas.height - 1.0);
    std::vector<double> crossings;
    // Crossings use the half-open test, so a vertex shared by two edges counts once and horizontal
    // edges never cross; sorted crossings are filled in pairs. For the square (0,0), (4,0), (4,4),
    // (0,4), row 0 has crossings 0 and 4, and row 4 has none but is drawn by its horizontal edge.
    for (double y = top; y <= bottom; y += 1.0) {
        const auto row = static_cast<std::int64_t>(y);
        crossings.clear();
        for (std::size_t i = 0; i < v.size(); ++i) {
            const Point& a = v[i];
            const Point& b = v[(i + 1) % v.size()];
            if ((a.y <= y && y < b.y) || (b.y <= y && y < a.y)) {
                crossings.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
            }
            // The half-open rule above leaves out the top row of a shape; the edges themselves
            // belong to it, so pixels lying on an edge are drawn as well.
            if (a.y == y && b.y == y) {
                // The 1e-9 margin lets an end that misses an integer only by rounding still cover
                // that pixel: for 3.0000000001 plain ceil would give 4 and lose pixel 3.
                drawSpan(canvas, row, static_cast<std::int64_t>(std::ceil(std::min(a.x, b.x) - 1e-9)),
                         static_cast<std::int64_t>(std::floor(std::max(a.x, b.x) + 1e-9)), color);
            } else if (std::min(a.y, b.y) <= y && y <= std::max(a.y, b.y)) {
                const double x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
                drawSpan(canvas, row, static_cast<std::int64_t>(std::ceil(x - 1e-9)),
                         static_cast<std::int64_t>(std::floor(x + 1e-9)), color);
            }
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            drawSpan(canvas, row, static_cast<std::int64_t>(std::ceil(crossings[i] - 1e-9)),
                     static_cast<std::int64_t>(std::floor(crossings[i + 1] + 1e-9)), color);
        }
    }
}

// The last vertex joins back to the first. Each edge is a drawLine, so thick outlines get round
// joints from its end discs.
void drawPolygon(const Canvas& canvas, const std::vector<Point>& vertices, double thickness, const Color& color) {
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Point& a = vertices[i];
        const Point& b = vertices[(i + 1) % vertices.size()];
        drawLine(canvas, a.x, a.y, b.x, b.y, thickness, color);
    }
}

void fillDisc(const Canvas& canvas, double cx, double cy, double radius, const Color& color) {
    // Pixels closer than radius + 0.5 are filled. Radius 0 at an integer centre fills one pixel,
    // and radius 1 fills a 3 × 3 block, because the diagonal pixels lie at 1.41.
    if (!(radius >= 0.0)) return;
    fillRing(canvas, cx, cy, 0.0, radius + 0.5, color);
}

void drawCircle(const Canvas& canvas, double cx, double cy, double radius, double thickness, const Color& color) {
    if (!(radius >= 0.0)) return;
    // Radius 10 with thickness 2 fills the distances 9 ... 11. A radius below half gives a
    // negative inner, which ringRow fills whole.
    const double half = std::max(thickness, 1.0) / 2.0;
    fillRing(canvas, cx, cy, radius - half, radius + half, color);
}

void drawArc(const Canvas& canvas, double cx, double cy, double radius, double startDegrees, double endDegrees,
             double thickness, bool filled, const Color& color) {
    if (!finite({startDegrees, endDegrees})) return;
    const double sweep = endDegrees - startDegrees;
    if (std::fabs(sweep) >= 360.0 || sweep == 0.0) {
        if (filled) {
            fillDisc(canvas, cx, cy, radius, color);
        } else {
            drawCircle(canvas, cx, cy, radius, thickness, color);
        }
        return;
    }
    if (!usable(canvas) || !finite({cx, cy, radius}) || !(radius >= 0.0)) return;
    cx = clampFar(cx);
    cy = clampFar(cy);
    const double half = std::max(thickness, 1.0) / 2.0;
    const double outer = std::min(filled ? radius + 0.5 : radius + half, kFarAway);
    const double inner = filled ? 0.0 : radius - half;
    const double start = normalizedDegrees(startDegrees);
    // The span is normalised, so a negative sweep covers the rest of the turn: start 0 with end
    // -90 draws from 0 through 270.
    const double span = normalizedDegrees(sweep);
    const double x0 = std::max(std::ceil(cx - outer), 0.0), x1 = std::min(std::floor(cx + outer), canvas.width - 1.0);
    const double y0 = std::max(std::ceil(cy - outer), 0.0), y1 = std::min(std::floor(cy + outer), canvas.height - 1.0);
    for (double y = y0; y <= y1; y += 1.0) {
        for (double x = x0; x <= x1; x += 1.0) {
            const double dx = x - cx, dy = y - cy;
            const double d2 = dx * dx + dy * dy;
            if (d2 >= outer * outer || (inner > 0.0 && d2 < inner * inner)) continue;
            // Angles come from atan2(dy, dx), with 0 along +x and 90 along +y. The centre pixel
            // has no angle and is always kept.
            const double angle = normalizedDegrees(std::atan2(dy, dx) * 180.0 / M_PI);
            // With start 350 and span 20, angle 5 gives 15 and is drawn, while angle 30 gives 40
            // and is not, so an arc that crosses 0 works.
            if (d2 == 0.0 || normalizedDegrees(angle - start) <= span) {
                writePixel(canvas, static_cast<std::int64_t>(x), static_cast<std::int64_t>(y), color);
            }
        }
    }
}

void drawArrow(const Canvas& canvas, double x0, double y0, double x1, double y1, double thickness, double headSize,
               const Color& color) {
    if (!finite({x0, y0, x1, y1, thickness, headSize})) return;
    x0 = clampFar(x0);
    y0 = clampFar(y0);
    x1 = clampFar(x1);
    y1 = clampFar(y1);
    const double length = std::hypot(x1 - x0, y1 - y0);
    headSize = std::min(headSize, kFarAway);
    if (length == 0.0 || headSize < 1.0) {
        drawLine(canvas, x0, y0, x1, y1, thickness, color);
        return;
    }
    const double ux = (x1 - x0) / length, uy = (y1 - y0) / length;
    // The head is a triangle with its tip on the end point and its base headSize back, reaching
    // headSize / 2 to each side. The shaft stops at the base and is drawn only when the arrow is
    // longer than the head.
    const double baseX = x1 - ux * headSize, baseY = y1 - uy * headSize;
    const double wing = headSize / 2.0;
    if (length > headSize) drawLine(canvas, x0, y0, baseX, baseY, thickness, color);
    fillPolygon(canvas, {{x1, y1}, {baseX - uy * wing, baseY + ux * wing}, {baseX + uy * wing, baseY - ux * wing}},
                color);
}

void dimRectangle(const Canvas& canvas, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    if (!usable(canvas)) return;
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    x0 = std::max<std::int64_t>(x0, 0);
    y0 = std::max<std::int64_t>(y0, 0);
    x1 = std::min<std::int64_t>(x1, canvas.width - 1);
    y1 = std::min<std::int64_t>(y1, canvas.height - 1);
    for (std::int64_t y = y0; y <= y1; ++y) {
        for (std::int64_t x = x0; x <= x1; ++x) {
            unsigned char* p = canvas.pixels + (static_cast<std::size_t>(y) * canvas.width + x) * 3;
            // Integer halving rounds down, so 255 becomes 127, and repeated calls keep darkening
            // the area.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<unsigned char>(p[c] / 2);
        }
    }
}

}  // namespace oc
