// GrassFire: the step at which the fire reaches each object pixel, from black pixels or from the
// outside of the image, through 4 or 8 neighbours.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "modules/morphology/morphology_fixtures.h"

namespace oc::testing {
namespace {

// Takes the image by value so each call burns its own copy and one input can be reused; the runner
// must report 1, and every setting is passed as a plain int.
Pixels burn(Pixels image, int width, int height, int connectivity, int step, int start) {
    ModuleRunner runner(modules::GrassFireCoreDefinition, "fire");
    runner.set("connectivity", connectivity);
    runner.set("step", step);
    runner.set("start_from", start);
    EXPECT_EQ(runner.run(image, width, height), 1);
    return image;
}

// Rows of digits: the fire step of each pixel ('.' black, '*' never reached), times `step`.
Pixels shades(const std::vector<std::string>& rows, int step) {
    // Width comes from the first row, so rows must be non-empty and all of one length; each pixel
    // gets three equal bytes.
    const int width = static_cast<int>(rows[0].size());
    Pixels image(rows.size() * rows[0].size() * 3);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < width; ++x) {
            const char c = rows[y][x];
            // A digit times step is capped at 255: with step 10 a '2' becomes 20, but with step
            // 200 a '2' gives 400, capped to 255, the same as '*'.
            const int v = c == '.' ? 0 : c == '*' ? 255 : std::min(255, (c - '0') * step);
            setPixel(image, width, x, static_cast<int>(y), static_cast<unsigned char>(v), static_cast<unsigned char>(v),
                     static_cast<unsigned char>(v));
        }
    }
    return image;
}

// Every pixel on the image border is black, and the object is a 7 x 4 ring around one black pixel
// at column 4, row 3.
const std::vector<std::string> kRectangleWithHole = {
    ".........",
    ".#######.",
    ".#######.",
    ".###.###.",
    ".#######.",
    ".........",
};

TEST(GrassFireTest, BurnsFromBlackPixelsThroughFourOrEightNeighbours) {
    const Pixels image = picture(kRectangleWithHole);
    // With start_from 0 every black pixel is a source: pixel (3,2) is two 4-steps from the hole at
    // (4,3) and two from the border, so it reads 2.
    EXPECT_EQ(burn(image, 9, 6, 4, 10, 0), shades({
                                                     ".........",
                                                     ".1111111.",
                                                     ".1221221.",
                                                     ".121.121.",
                                                     ".1111111.",
                                                     ".........",
                                                 },
                                                 10));
    // Through 8 neighbours, (3,2) and (5,2) touch the hole diagonally and drop to step 1.
    EXPECT_EQ(burn(image, 9, 6, 8, 10, 0), shades({
                                                     ".........",
                                                     ".1111111.",
                                                     ".1211121.",
                                                     ".121.121.",
                                                     ".1111111.",
                                                     ".........",
                                                 },
                                                 10));
}

TEST(GrassFireTest, BurnsFromTheImageBorderAndLeavesUnreachedPixelsWhite) {
    // A green-filled image whose only black pixel, (3,2), lies inside.
    Pixels image = filledImage(5, 4, 0, 90, 0);
    setPixel(image, 5, 3, 2, 0, 0, 0);
    // With start_from 1 the inner black pixel is no source: (3,1) sits beside it yet reads 2,
    // reached from the border pixel (3,0) one step later.
    EXPECT_EQ(burn(image, 5, 4, 4, 100, 1), shades({"11111", "12221", "122.1", "11111"}, 100));
    // Objects that do not touch the border are never reached; step 200 saturates at step 2.
    const Pixels walled = picture(kRectangleWithHole);
    EXPECT_EQ(burn(walled, 9, 6, 8, 200, 1), shades({".........", ".*******.", ".*******.", ".***.***.", ".*******.", "........."}, 200));
    EXPECT_EQ(burn(image, 5, 4, 8, 200, 1), shades({"11111", "12221", "122.1", "11111"}, 200));
}

TEST(GrassFireTest, SmallImagesAndSettingsOutOfBounds) {
    unsigned seed = 90;
    for (int width = 1; width <= 6; ++width) {
        for (int height = 1; height <= 6; ++height) {
            const Pixels image = blobImage(width, height, ++seed, 3, true);
            // Connectivity values other than 4 and 8 leave every image unchanged.
            for (const int list : {-1, 2, 5, 1000}) EXPECT_EQ(burn(image, width, height, list, 1, 0), image);
            // start_from values 2 and -1 also leave it unchanged, the latter even with a negative
            // step.
            EXPECT_EQ(burn(image, width, height, 4, 1, 2), image);
            EXPECT_EQ(burn(image, width, height, 8, -7, -1), image);
            // Steps below 1 act as 1 and steps above 255 as 255, and whatever the step, burning
            // keeps which pixels are object and which are black.
            for (const int step : {-5, 0, 1, 300}) {
                const Pixels out = burn(image, width, height, 8, step, 1);
                EXPECT_EQ(out, burn(image, width, height, 8, std::clamp(step, 1, 255), 1));
                for (int y = 0; y < height; ++y) {
                    for (int x = 0; x < width; ++x) EXPECT_EQ(objectAt(out, width, x, y), objectAt(image, width, x, y));
                }
            }
        }
    }
}

}  // namespace
}  // namespace oc::testing
