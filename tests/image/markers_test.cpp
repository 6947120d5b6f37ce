/*
 * Tests the marker drawing routines. Each shape is drawn at the centre of a blank test image, then
 * checked at the pixels that define it and at pixels that must stay untouched. Further tests cover
 * even sizes, thickness below one, unknown shapes, positions off the image and extreme arguments.
 * The rest check the indicator's size table and colour and the reading of shape names from text.
 * Each test builds its own TestImage, so no drawing carries over between them.
 */
#include "image/markers.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

#include "canvas_fixture.h"

namespace oc {
namespace {

using test::kWhite;
using test::TestImage;

using Pixels = std::vector<std::pair<int, int>>;

// One shape's expectation; both offset lists are relative to the centre (20, 20) that every case
// draws at.
struct ShapeCase {
    int shape;
    int size;
    Pixels set;    // offsets from the centre that must be drawn
    Pixels clear;  // offsets that must stay untouched
};

TEST(Marker, DefiningPixelsOfEveryShape) {
    const ShapeCase cases[] = {
        {kMarkerDot, 5, {{0, 0}}, {{1, 0}, {0, 1}}},
        // half-length 4, thickness 2*(4/4)+1 = 3
        {kMarkerCrosshair, 4, {{-4, 0}, {4, 0}, {0, -4}, {0, 4}, {-4, 1}, {-4, -1}}, {{5, 0}, {-4, 2}, {2, 2}}},
        {kMarkerXMark, 5, {{-5, -5}, {5, 5}, {5, -5}, {-5, 5}, {0, 0}}, {{0, 5}, {5, 0}, {6, 6}}},
        {kMarkerFilledSquare, 3, {{-3, -3}, {3, 3}, {-3, 3}, {0, 0}}, {{4, 0}, {0, -4}}},
        {kMarkerSquare, 5, {{-5, -5}, {5, 5}, {-5, 0}, {0, 5}}, {{0, 0}, {-4, 0}, {6, 0}}},
        {kMarkerFilledCircle, 4, {{4, 0}, {0, -4}, {0, 0}, {2, 2}}, {{5, 0}, {4, 4}}},
        {kMarkerCircle, 4, {{4, 0}, {-4, 0}, {0, 4}, {0, -4}}, {{0, 0}, {2, 0}, {5, 0}}},
        {kMarkerFilledTriangle, 6, {{0, 6}, {-6, -6}, {6, -6}, {0, 0}}, {{0, 7}, {-6, 0}}},
        {kMarkerTriangle, 6, {{0, 6}, {-6, -6}, {6, -6}, {0, -6}}, {{0, 0}, {0, 7}}},
        {kMarkerFilledStar, 10, {{0, 5}, {0, 0}}, {{0, 6}, {5, 5}}},
        {kMarkerStar, 10, {{0, 5}}, {{0, 0}, {0, 6}}},
        {kMarkerFilledDiamond, 5, {{0, -5}, {5, 0}, {0, 5}, {-5, 0}, {0, 0}}, {{4, 4}, {6, 0}}},
        {kMarkerDiamond, 5, {{0, -5}, {5, 0}, {0, 5}, {-5, 0}}, {{0, 0}, {4, 4}}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(markerShapeName(c.shape));
        // A fresh 41 x 41 image per case keeps an earlier shape's pixels from satisfying a later
        // case's set offsets; the centre leaves 20 pixels on each side.
        TestImage image(41, 41);
        marker(c.shape, 20, 20, c.size, 1, kWhite, image.canvas());
        for (auto [dx, dy] : c.set) EXPECT_TRUE(image.isSet(20 + dx, 20 + dy)) << dx << "," << dy;
        for (auto [dx, dy] : c.clear) EXPECT_FALSE(image.isSet(20 + dx, 20 + dy)) << dx << "," << dy;
    }
}

TEST(Marker, XMarkOfEvenSizeMovesTheFirstDiagonal) {
    TestImage image(41, 41);
    marker(kMarkerXMark, 20, 20, 4, 1, kWhite, image.canvas());
    // Runs of 2 pixels; the first diagonal starts one pixel further right.
    EXPECT_FALSE(image.isSet(15, 16));
    EXPECT_TRUE(image.isSet(16, 16));
    EXPECT_TRUE(image.isSet(17, 16));
    EXPECT_TRUE(image.isSet(23, 16));
    EXPECT_TRUE(image.isSet(24, 16));
    EXPECT_FALSE(image.isSet(25, 16));
}

TEST(Marker, ThicknessBelowOneDrawsAsOne) {
    for (int shape : {kMarkerSquare, kMarkerCircle, kMarkerTriangle, kMarkerStar, kMarkerDiamond}) {
        TestImage thin(41, 41), negative(41, 41), thick(41, 41);
        marker(shape, 20, 20, 12, 1, kWhite, thin.canvas());
        marker(shape, 20, 20, 12, -4, kWhite, negative.canvas());
        marker(shape, 20, 20, 12, 3, kWhite, thick.canvas());
        // Raw bytes are compared, not counts, so a thickness of -4 must give exactly the drawing
        // of 1.
        EXPECT_EQ(thin.bytes(), negative.bytes()) << shape;
        EXPECT_GT(thick.countSet(), thin.countSet()) << shape;
    }
}

TEST(Marker, UnknownShapesAndOutsidePositionsDrawNothing) {
    TestImage image(20, 20);
    for (int shape : {0, 14, -1, INT_MAX}) marker(shape, 10, 10, 4, 1, kWhite, image.canvas());
    marker(kMarkerDot, 20, 5, 1, 1, kWhite, image.canvas());
    marker(kMarkerDot, -1, 5, 1, 1, kWhite, image.canvas());
    EXPECT_EQ(image.countSet(), 0);
}

TEST(Marker, ExtremeArgumentsStayInsideTheImage) {
    TestImage image(16, 16);
    for (int shape = 1; shape <= kMarkerShapeCount; ++shape) {
        for (int size : {-5, INT_MAX}) {
            for (auto [x, y] : {std::pair{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {8, 8}}) {
                // Thickness INT_MAX with sizes and coordinates at the integer limits; the guards
                // are checked once after every combination.
                marker(shape, x, y, size, INT_MAX, kWhite, image.canvas());
            }
        }
    }
    EXPECT_TRUE(image.guardsIntact());
}

TEST(Indicator, SizeIndexRule) {
    // Sizes equal indices from 0 to 15 and grow faster above; index -3 gives the same size as 0.
    const std::pair<int, int> cases[] = {{-3, 0}, {0, 0}, {7, 7}, {15, 15}, {16, 20},
                                         {21, 45}, {22, 100}, {23, 200}, {27, 600}};
    for (auto [index, size] : cases) EXPECT_EQ(indicatorSize(index), size) << index;
    // Even the largest index must still yield a positive size.
    EXPECT_GT(indicatorSize(INT_MAX), 0);
}

TEST(Indicator, DrawsIndexedColorShapeAndSize) {
    TestImage image(41, 41);
    // indicator writes through a plain pointer, so the const returned by pixel() is cast away;
    // size 20 at centre (20, 20) reaches (0, 0).
    indicator(6, 16, kMarkerFilledSquare, 20, 20, const_cast<unsigned char*>(image.pixel(0, 0)), 41, 41);
    EXPECT_TRUE(image.isSet(0, 0));    // size 20 reaches the corner
    EXPECT_EQ(image.pixel(0, 0)[2], 255);  // red
    EXPECT_EQ(image.pixel(0, 0)[0], 0);
    const Color negative = indicatorColor(-2);
    // The negative colour index -2 must give the same colour as index 3.
    EXPECT_EQ(negative, colorOfIndex(3));
}

TEST(Marker, ShapeNamesReadWithoutCase) {
    EXPECT_EQ(markerShapeFromText("Filled Star"), kMarkerFilledStar);
    EXPECT_EQ(markerShapeFromText("x-mark"), kMarkerXMark);
    // Digits are read as the shape number itself.
    EXPECT_EQ(markerShapeFromText("7"), kMarkerCircle);
    EXPECT_EQ(markerShapeFromText("nonsense"), 0);
}

}  // namespace
}  // namespace oc
