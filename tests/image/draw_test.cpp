/*
 * Checks the drawing routines from image/draw.h against TestImage buffers. Each test makes a fresh
 * image, draws through its Canvas and then inspects the result with isSet, pixel and countSet. The
 * cases cover end points and bounding boxes of thin lines, the byte order of colours, clipping,
 * thickness, polygon fill, discs, rings and arcs, rectangle outlines and arrow heads. One test
 * passes extreme and non-finite arguments to every routine and relies on guardsIntact to show that
 * nothing was written outside the pixel area.
 */
#include "image/draw.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>

#include "canvas_fixture.h"

namespace oc {
namespace {

using test::kRed;
using test::kWhite;
using test::TestImage;

// The two end points of one line under test.
struct LineCase {
    int x0, y0, x1, y1;
};

TEST(DrawLine, IncludesBothEndPointsAndStaysInItsBox) {
    // Horizontal, vertical, 45-degree, steep, reversed, single-point and corner-to-corner lines.
    // For example, {3, 14, 6, 0} must light max(3, 14) + 1 = 15 pixels.
    const LineCase cases[] = {{2, 3, 17, 3}, {5, 1, 5, 12}, {1, 1, 12, 12}, {3, 14, 6, 0},
                              {18, 2, 0, 9}, {7, 7, 7, 7}, {0, 0, 19, 14}};
    for (const LineCase& c : cases) {
        // A new image for each case keeps countSet from adding up pixels from earlier lines.
        TestImage image(20, 15);
        drawLine(image.canvas(), c.x0, c.y0, c.x1, c.y1, 1, kWhite);
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
        EXPECT_TRUE(image.isSet(c.x0, c.y0));
        EXPECT_TRUE(image.isSet(c.x1, c.y1));
        // A thin line has exactly one pixel per step along its longer axis.
        EXPECT_EQ(image.countSet(), std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0)) + 1);
        // Every lit pixel must lie inside the box that the two end points span.
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 20; ++x)
                if (image.isSet(x, y)) {
                    EXPECT_GE(x, std::min(c.x0, c.x1));
                    EXPECT_LE(x, std::max(c.x0, c.x1));
                    EXPECT_GE(y, std::min(c.y0, c.y1));
                    EXPECT_LE(y, std::max(c.y0, c.y1));
                }
    }
}

TEST(DrawLine, WritesTheColorInBlueGreenRedOrder) {
    TestImage image(4, 4);
    drawLine(image.canvas(), 1, 1, 1, 1, 1, Color{10, 20, 30, true});
    // The first field of the Color lands in the last byte of the pixel, and the third field lands
    // in the first byte.
    EXPECT_EQ(image.pixel(1, 1)[0], 30);
    EXPECT_EQ(image.pixel(1, 1)[1], 20);
    EXPECT_EQ(image.pixel(1, 1)[2], 10);
}

TEST(DrawLine, ClipsLinesThatLeaveTheImage) {
    TestImage image(20, 10);
    // Both ends are far outside the image, yet row 5 must get exactly its 20 pixels.
    drawLine(image.canvas(), -1000, 5, 1000, 5, 1, kWhite);
    for (int x = 0; x < 20; ++x) EXPECT_TRUE(image.isSet(x, 5)) << x;
    EXPECT_EQ(image.countSet(), 20);

    TestImage diagonal(10, 10);
    // The diagonal spans nearly the whole int range and must still light exactly the 10 pixels on
    // the image's diagonal.
    drawLine(diagonal.canvas(), -INT_MAX, -INT_MAX, INT_MAX, INT_MAX, 1, kWhite);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(diagonal.isSet(i, i)) << i;
    EXPECT_EQ(diagonal.countSet(), 10);
    EXPECT_TRUE(diagonal.guardsIntact());
}

TEST(DrawLine, ThickLineCoversItsWidth) {
    TestImage image(30, 20);
    // A width of 5 centred on row 10 must cover rows 8 to 12 and nothing more. Column 1 lies 4
    // pixels before the start and must stay dark, so the line does not reach past its end.
    drawLine(image.canvas(), 5, 10, 25, 10, 5, kWhite);
    for (int y = 8; y <= 12; ++y) EXPECT_TRUE(image.isSet(15, y)) << y;
    EXPECT_FALSE(image.isSet(15, 7));
    EXPECT_FALSE(image.isSet(15, 13));
    EXPECT_FALSE(image.isSet(1, 10));
}

TEST(FillPolygon, FillsInteriorAndEdges) {
    TestImage image(20, 20);
    fillPolygon(image.canvas(), {{2, 3}, {12, 3}, {12, 9}, {2, 9}}, kRed);
    // The corners are inclusive, so the fill covers 11 columns (2 to 12) by 7 rows (3 to 9), which
    // is 77 pixels.
    EXPECT_EQ(image.countSet(), 11 * 7);
    EXPECT_TRUE(image.isSet(2, 3));
    EXPECT_TRUE(image.isSet(12, 9));
    EXPECT_FALSE(image.isSet(13, 9));
    EXPECT_EQ(image.pixel(5, 5)[2], 255);
    EXPECT_EQ(image.pixel(5, 5)[0], 0);
}

TEST(Circles, DiscRingAndArcFollowTheirRadius) {
    // Three separate images share the centre (10, 10) and radius 6, so their pixel counts can be
    // compared.
    TestImage disc(21, 21), ring(21, 21), arc(21, 21);
    fillDisc(disc.canvas(), 10, 10, 6, kWhite);
    drawCircle(ring.canvas(), 10, 10, 6, 1, kWhite);
    drawArc(arc.canvas(), 10, 10, 6, 0, 90, 1, false, kWhite);
    // The four points at distance 6 along the axes lie on both the disc and the ring.
    for (auto [x, y] : {std::pair{16, 10}, {10, 16}, {4, 10}, {10, 4}}) {
        EXPECT_TRUE(disc.isSet(x, y));
        EXPECT_TRUE(ring.isSet(x, y));
    }
    // (17, 10) is 7 away, outside the disc. The ring leaves its centre and the point at distance 5
    // dark.
    EXPECT_FALSE(disc.isSet(17, 10));
    EXPECT_TRUE(disc.isSet(10, 10));
    EXPECT_FALSE(ring.isSet(10, 10));
    EXPECT_FALSE(ring.isSet(15, 10));
    // The arc from 0 to 90 degrees runs from +x toward +y only.
    EXPECT_TRUE(arc.isSet(16, 10));
    EXPECT_TRUE(arc.isSet(10, 16));
    EXPECT_FALSE(arc.isSet(4, 10));
    EXPECT_FALSE(arc.isSet(10, 4));
    // A quarter arc must use fewer than half as many pixels as the full ring.
    EXPECT_LT(arc.countSet(), ring.countSet() / 2);
}

TEST(Rectangles, OutlineThicknessGoesInward) {
    TestImage image(20, 20);
    // Corners (2, 2) and (15, 12) with thickness 2: columns 2 and 3 are lit, column 4 is not, and
    // (16, 12) outside the corner stays dark.
    drawRectangle(image.canvas(), 2, 2, 15, 12, 2, kWhite);
    EXPECT_TRUE(image.isSet(2, 2));
    EXPECT_TRUE(image.isSet(3, 7));
    EXPECT_FALSE(image.isSet(4, 7));
    EXPECT_TRUE(image.isSet(15, 12));
    EXPECT_TRUE(image.isSet(14, 11));
    EXPECT_FALSE(image.isSet(13, 10));
    EXPECT_FALSE(image.isSet(16, 12));
}

TEST(Drawing, HostileArgumentsNeverWriteOutside) {
    TestImage image(16, 12);
    const Canvas c = image.canvas();
    // Each call feeds one extreme value: a thickness of 1e9, a negative thickness, 1e300 and NaN
    // coordinates, polygon vertices at the int limits, radii of INT_MAX and 1e15, and rectangles
    // spanning half the int64 range. Only the guards are checked afterwards.
    drawLine(c, INT_MIN, INT_MAX, INT_MAX, INT_MIN, 1e9, kWhite);
    drawLine(c, 0, 0, 15, 11, -7, kWhite);
    drawLine(c, 0, 0, 1e300, std::nan(""), 3, kWhite);
    fillPolygon(c, {{double(INT_MIN), 0}, {double(INT_MAX), 5}, {0, double(INT_MAX)}}, kWhite);
    fillDisc(c, INT_MAX, INT_MIN, INT_MAX, kWhite);
    drawCircle(c, 8, 6, 1e15, 1e15, kWhite);
    drawArc(c, 8, 6, INT_MAX, -720, 45, INT_MAX, true, kWhite);
    drawArrow(c, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 50, 1e12, kWhite);
    fillRectangle(c, INT64_MIN / 2, INT64_MIN / 2, INT64_MAX / 2, INT64_MAX / 2, kWhite);
    drawRectangle(c, -5, -5, 30, 30, INT_MIN, kWhite);
    dimRectangle(c, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_TRUE(image.guardsIntact());

    // Empty canvases draw nothing at all.
    drawLine(Canvas{nullptr, 10, 10}, 0, 0, 9, 9, 3, kWhite);
    // Both a null data pointer with a nonzero size and a 0 x 0 image must be no-ops.
    TestImage empty(0, 0);
    fillDisc(empty.canvas(), 0, 0, 5, kWhite);
    fillCanvas(empty.canvas(), kWhite);
    EXPECT_TRUE(empty.guardsIntact());
}

TEST(DrawArrow, HeadSitsAtTheEnd) {
    TestImage image(40, 20);
    // The head size is 8, so the wing pixel (28, 13) lies 7 back from the tip and 3 rows off.
    // Column 10 is far from the head and must stay dark.
    drawArrow(image.canvas(), 2, 10, 35, 10, 1, 8, kWhite);
    EXPECT_TRUE(image.isSet(35, 10));
    EXPECT_TRUE(image.isSet(2, 10));
    EXPECT_TRUE(image.isSet(28, 13));  // a wing of the head, 3 rows off the shaft
    EXPECT_FALSE(image.isSet(10, 13));
}

}  // namespace
}  // namespace oc
