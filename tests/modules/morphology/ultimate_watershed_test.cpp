// UltimatePoints (the peaks of the distance map, one point each) and Watershed (regions flooded
// from those peaks, split by one-pixel lines) on small drawn fixtures, and both on tiny images
// with odd settings.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "modules/morphology/morphology_fixtures.h"
#include "vars/variable_store.h"

namespace oc::testing {
namespace {

// A white disc of radius r (pixels within r + 0.5 of the centre) drawn onto `image`.
void drawDisc(Pixels& image, int width, int height, int cx, int cy, int r) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer squares make (r + 0.5)² = r² + r + 0.25 the same bound as r² + r; for r = 5
            // the limit is 30, so offset (5, 1) gives 26 and is drawn, while (5, 3) gives 34 and
            // is not.
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r + r) setPixel(image, width, x, y, 255, 255, 255);
        }
    }
}

// Two radius 5 discs with centres 8 apart overlap around column 10, which lies 4 from each centre;
// 16 + dy² ≤ 30 keeps rows 4 to 10 there, a neck 7 pixels high.
Pixels twoDiscs() {
    Pixels image = filledImage(21, 15, 0, 0, 0);
    drawDisc(image, 21, 15, 6, 7, 5);
    drawDisc(image, 21, 15, 14, 7, 5);
    return image;
}

// The image as the module left it, with the found points flattened as x, y pairs.
struct Points {
    Pixels image;
    std::vector<std::int32_t> coordinates;
};

// Runs UltimatePoints on `image` in place, reads at most 256 ints (128 points) from
// ULTIMATE_POINTS and cuts the vector to the number read.
Points ultimatePoints(Pixels image, int width, int height, int minDistance = 0, int markerSize = 1) {
    ModuleRunner runner(modules::UltimatePointsCoreDefinition, "points");
    runner.set("min_distance", minDistance);
    runner.set("marker_size", markerSize);
    EXPECT_EQ(runner.run(image, width, height), 1);
    std::vector<std::int32_t> coordinates(256);
    const int n = variableStore().getIntArray("ULTIMATE_POINTS", coordinates.data(), 256);
    // A negative count becomes an empty list, so the resize is never handed a negative size.
    coordinates.resize(static_cast<std::size_t>(std::max(n, 0)));
    // The store holds two ints per point, so the array length must be twice the reported point
    // count.
    EXPECT_EQ(variableInt("ULTIMATE_POINT_COUNT") * 2, n);
    return {image, coordinates};
}

// A black image with white pixels at the given x, y pairs.
Pixels dots(int width, int height, const std::vector<std::int32_t>& coordinates) {
    Pixels image = filledImage(width, height, 0, 0, 0);
    // `k + 1 < size` skips a lone trailing x that has no y.
    for (std::size_t k = 0; k + 1 < coordinates.size(); k += 2) setPixel(image, width, coordinates[k], coordinates[k + 1], 255, 255, 255);
    return image;
}

// Runs Watershed on a copy of `image` and returns that copy as the module left it; WATERSHED_COUNT
// stays in the variable store for the caller to read.
Pixels watershed(Pixels image, int width, int height, int surface, int minDepth, int resultType) {
    ModuleRunner runner(modules::WaterShedCoreDefinition, "watershed");
    runner.set("surface", surface);
    runner.set("min_depth", minDepth);
    runner.set("result_type", resultType);
    EXPECT_EQ(runner.run(image, width, height), 1);
    return image;
}

TEST(UltimatePointsTest, OnePointPerPeakAtItsCentre) {
    struct Case {
        const char* name;
        Pixels image;
        int width, height;
        std::vector<std::int32_t> points;
    };
    Pixels disc = filledImage(13, 13, 0, 0, 0);
    drawDisc(disc, 13, 13, 6, 6, 4);
    // A 6 x 6 block of a non-white colour covering x and y 2 to 7: any non-black pixel counts as
    // object here.
    Pixels square = filledImage(10, 10, 0, 0, 0);
    for (int y = 2; y < 8; ++y) {
        for (int x = 2; x < 8; ++x) setPixel(square, 10, x, y, 0, 200, 40);
    }
    const std::vector<Case> cases = {
        {"disc", disc, 13, 13, {6, 6}},
        {"two discs", twoDiscs(), 21, 15, {6, 7, 14, 7}},
        // The 2 x 2 plateau of a square of even side: its first pixel.
        {"square", square, 10, 10, {4, 4}},
        {"empty", filledImage(6, 4, 0, 0, 0), 6, 4, {}},
        // The image edge counts as background: one point in the middle.
        {"all white", filledImage(7, 5, 255, 255, 255), 7, 5, {3, 2}},
        // A bar cut by the left edge: its plateau (x 1 ... 2, y 2 ... 4) is centred at (1.5, 3).
        {"touching the border", picture({"..........", "####......", "####......", "####......", "####......", "####......", ".........."}), 10, 7, {1, 3}},
        {"a single pixel", picture({"#"}), 1, 1, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Points found = ultimatePoints(c.image, c.width, c.height);
        EXPECT_EQ(found.coordinates, c.points);
        // With marker size 1 each point becomes one white pixel and every other pixel turns black,
        // whatever colour it had before.
        EXPECT_EQ(found.image, dots(c.width, c.height, c.points));
    }
}

TEST(UltimatePointsTest, MergesNearPointsIntoTheHigherAndDrawsSquareDots) {
    // Radii 5 and 4 with centres 8 apart, so the peaks differ in height.
    Pixels unequal = filledImage(21, 15, 0, 0, 0);
    drawDisc(unequal, 21, 15, 6, 7, 5);
    drawDisc(unequal, 21, 15, 14, 7, 4);
    EXPECT_EQ(ultimatePoints(unequal, 21, 15, 8).coordinates, (std::vector<std::int32_t>{6, 7, 14, 7}));  // 8 apart: kept
    // At 9 the two points are closer than the limit, so only the peak of the radius 5 disc at (6,
    // 7) is kept.
    EXPECT_EQ(ultimatePoints(unequal, 21, 15, 9).coordinates, (std::vector<std::int32_t>{6, 7}));
    // Equal peaks: the first found stays.
    EXPECT_EQ(ultimatePoints(twoDiscs(), 21, 15, 1000).coordinates, (std::vector<std::int32_t>{6, 7}));

    // Marker size 3 draws a 3 x 3 square centred on each point: (6, 7) covers x 5 to 7 and (14, 7)
    // covers x 13 to 15, both over rows 6 to 8.
    const Points big = ultimatePoints(twoDiscs(), 21, 15, 0, 3);
    Pixels expected = filledImage(21, 15, 0, 0, 0);
    for (int y = 6; y <= 8; ++y) {
        for (const int x : {5, 6, 7, 13, 14, 15}) setPixel(expected, 21, x, y, 255, 255, 255);
    }
    EXPECT_EQ(big.image, expected);
    // Even sides reach one pixel further right and down; dots are cut at the edge.
    EXPECT_EQ(ultimatePoints(filledImage(3, 3, 9, 9, 9), 3, 3, 0, 4).image, picture({"###", "###", "###"}));
    // The single point of a 5 x 5 object is (2, 2); size 2 covers columns and rows 2 and 3.
    EXPECT_EQ(ultimatePoints(filledImage(5, 5, 9, 9, 9), 5, 5, 0, 2).image, picture({".....", ".....", "..##.", "..##.", "....."}));
}

TEST(WatershedTest, SplitsTwoOverlappingDiscsByAOnePixelLine) {
    const Pixels discs = twoDiscs();
    // `separated` is the discs with their column 10 pixels cleared; `lines` holds only those
    // cleared pixels.
    Pixels separated = discs, lines = filledImage(21, 15, 0, 0, 0);
    for (int y = 0; y < 15; ++y) {
        if (!objectAt(discs, 21, 10, y)) continue;
        setPixel(separated, 21, 10, y, 0, 0, 0);
        setPixel(lines, 21, 10, y, 255, 255, 255);
    }
    // result_type 0 returns the objects cut by the line, 1 returns only the line, and 2 gives each
    // region its own colour.
    EXPECT_EQ(watershed(discs, 21, 15, 0, 1, 0), separated);
    EXPECT_EQ(variableInt("WATERSHED_COUNT"), 2);
    EXPECT_EQ(watershed(discs, 21, 15, 0, 1, 1), lines);

    const Pixels coloured = watershed(discs, 21, 15, 0, 1, 2);
    const std::uint32_t left = pixelAt(coloured, 21, 6, 7), right = pixelAt(coloured, 21, 14, 7);
    EXPECT_NE(left, 0u);
    EXPECT_NE(right, 0u);
    EXPECT_NE(left, right);
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 21; ++x) {
            // Background and line pixels must be 0; every other pixel takes the colour of its side
            // of column 10.
            const std::uint32_t expected = !objectAt(separated, 21, x, y) ? 0u : x < 10 ? left : right;
            EXPECT_EQ(pixelAt(coloured, 21, x, y), expected) << x << "," << y;
        }
    }

    // The smaller peak rises about 2 pixels above the neck: a minimum depth of 5 merges them.
    EXPECT_EQ(watershed(discs, 21, 15, 0, 5, 0), discs);
    EXPECT_EQ(variableInt("WATERSHED_COUNT"), 1);
}

TEST(WatershedTest, SingleObjectsEmptyAndWhiteImagesAndTheBorder) {
    Pixels disc = filledImage(13, 13, 0, 0, 0);
    drawDisc(disc, 13, 13, 6, 6, 4);
    const Pixels bar = picture({"..........", "####......", "####......", "####......", "####......", "####......", ".........."});
    // Each image holds at most one object, so the image must come back unchanged, with a count of
    // 0 for the empty image and 1 otherwise.
    const struct {
        const char* name;
        Pixels image;
        int width, height, count;
    } cases[] = {
        {"disc", disc, 13, 13, 1},
        {"empty", filledImage(6, 4, 0, 0, 0), 6, 4, 0},
        {"all white", filledImage(7, 5, 255, 255, 255), 7, 5, 1},
        {"touching the border", bar, 10, 7, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(watershed(c.image, c.width, c.height, 0, 1, 0), c.image);
        EXPECT_EQ(variableInt("WATERSHED_COUNT"), c.count);
    }
}

TEST(WatershedTest, FloodsTheIntensityWithMinimumDepthInGreyLevels) {
    // Grey peaks 100 and 120 with a pass of 30 between them: the lower rises 70 levels above it.
    const Pixels row = picture({std::string{char(50), char(100), char(50), char(30), char(60), char(120), char(60)}});
    Pixels split = row;
    setPixel(split, 7, 3, 0, 0, 0, 0);
    // surface 1 floods the grey levels instead of the distance map; a depth of exactly 70 still
    // counts, so the pass is cut.
    EXPECT_EQ(watershed(row, 7, 1, 1, 70, 0), split);
    EXPECT_EQ(variableInt("WATERSHED_COUNT"), 2);
    // One level more than the 70 the lower peak rises, and the peaks merge, leaving the row
    // untouched.
    EXPECT_EQ(watershed(row, 7, 1, 1, 71, 0), row);
    EXPECT_EQ(variableInt("WATERSHED_COUNT"), 1);
}

// The 8-connected object regions of an image.
int objectRegions(const Pixels& image, int width, int height) {
    // Pixels are marked when pushed, so each is pushed at most once and the explicit stack avoids
    // recursion depth limits.
    std::vector<int> seen(static_cast<std::size_t>(width) * height, 0);
    int regions = 0;
    for (int start = 0; start < width * height; ++start) {
        // `start` is a row-major index: x is `start % width`, y is `start / width`.
        if (seen[start] != 0 || !objectAt(image, width, start % width, start / width)) continue;
        ++regions;
        std::vector<int> stack = {start};
        seen[start] = 1;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = at % width + dx, y = at / width + dy;
                    if (x < 0 || y < 0 || x >= width || y >= height || seen[y * width + x] != 0 || !objectAt(image, width, x, y)) continue;
                    seen[y * width + x] = 1;
                    stack.push_back(y * width + x);
                }
            }
        }
    }
    return regions;
}

TEST(WatershedTest, RegionsNeverTouchAndAHugeDepthKeepsEveryObjectWhole) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        // Widths run 20 to 26 and heights 15 to 19, so the images differ across seeds.
        const int width = 20 + static_cast<int>(seed % 7), height = 15 + static_cast<int>(seed % 5);
        const Pixels image = blobImage(width, height, seed, 6, seed % 2 == 0);
        SCOPED_TRACE(seed);
        for (const int surface : {0, 1}) {
            // min_depth 0 with result_type 2 gives the most splitting, with regions told apart by
            // colour.
            const Pixels coloured = watershed(image, width, height, surface, 0, 2);
            const int count = variableInt("WATERSHED_COUNT");
            std::set<std::uint32_t> colours;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const std::uint32_t c = pixelAt(coloured, width, x, y);
                    if (c == 0) continue;
                    colours.insert(c);
                    EXPECT_TRUE(objectAt(image, width, x, y));
                    // Checking right, down-left, down and down-right from every pixel covers each
                    // 8-neighbour pair once; `dy` is never negative, so no top bound check is
                    // needed.
                    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 1}, {0, 1}, {1, 1}}) {
                        if (x + dx < 0 || x + dx >= width || y + dy >= height) continue;
                        const std::uint32_t n = pixelAt(coloured, width, x + dx, y + dy);
                        // Two regions of different colours must never touch, even diagonally; a
                        // dividing line is always between them.
                        EXPECT_TRUE(n == 0 || n == c) << x << "," << y;
                    }
                }
            }
            // Each region has its own colour, so the number of distinct colours must equal the
            // reported count.
            EXPECT_EQ(static_cast<int>(colours.size()), count);
            // Watershed only splits objects, so there are at least as many regions as 8-connected
            // objects.
            EXPECT_GE(count, objectRegions(image, width, height));
        }
        // Depth 255 exceeds any distance peak in these images, so nothing is split and the count
        // is the number of 8-connected objects.
        EXPECT_EQ(watershed(image, width, height, 0, 255, 0), image);
        EXPECT_EQ(variableInt("WATERSHED_COUNT"), objectRegions(image, width, height));
    }
}

TEST(UltimateWatershedBadInputTest, TinyImagesOddTextsAndListsOutOfRange) {
    // Empty, non-numeric, zero, negative and extreme integer texts, each fed to every setting that
    // takes text.
    const std::vector<const char*> texts = {"", "abc", "0", "1", "-5", "7", "2147483647", "-2147483648"};
    unsigned seed = 70;
    for (int w = 1; w <= 6; ++w) {
        for (int h = 1; h <= 6; ++h) {
            for (const int rectangles : {0, 2, 5}) {
                // The test expects 0 rectangles to give no object pixels, which the point and
                // count checks below rely on.
                const Pixels image = blobImage(w, h, ++seed, rectangles, true);
                SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + std::to_string(rectangles) + " rectangles");
                for (const char* text : texts) {
                    SCOPED_TRACE(text);
                    ModuleRunner points(modules::UltimatePointsCoreDefinition, "points");
                    points.set("min_distance", text);
                    points.set("marker_size", text);
                    Pixels result = image;
                    EXPECT_EQ(points.run(result, w, h), 1);
                    // At most 6 x 6 = 36 pixels, so 40 points always fit.
                    std::int32_t xy[80];
                    const int n = variableStore().getIntArray("ULTIMATE_POINTS", xy, 80);
                    EXPECT_EQ(n, 2 * variableInt("ULTIMATE_POINT_COUNT"));
                    EXPECT_EQ(n == 0, rectangles == 0);
                    for (int k = 0; k + 1 < n; k += 2) {
                        // ASSERT stops here so that an out-of-range point is never used to index
                        // the image below.
                        ASSERT_TRUE(xy[k] >= 0 && xy[k] < w && xy[k + 1] >= 0 && xy[k + 1] < h);
                        EXPECT_TRUE(objectAt(image, w, xy[k], xy[k + 1]));
                        EXPECT_EQ(pixelAt(result, w, xy[k], xy[k + 1]), 0xFFFFFFu);
                    }
                    // Marker drawing leaves every channel either 0 or 255.
                    for (std::size_t i = 0; i < result.size(); ++i) EXPECT_TRUE(result[i] == 0 || result[i] == 255);

                    ModuleRunner flood(modules::WaterShedCoreDefinition, "watershed");
                    // Only min_depth comes from the text; the other settings keep their defaults.
                    flood.set("min_depth", text);
                    result = image;
                    EXPECT_EQ(flood.run(result, w, h), 1);
                    for (std::size_t i = 0; i < result.size(); i += 3) {
                        const bool kept = std::equal(result.begin() + i, result.begin() + i + 3, image.begin() + i);
                        // Each pixel keeps its exact colour or is cleared to black.
                        EXPECT_TRUE(kept || (result[i] | result[i + 1] | result[i + 2]) == 0);
                    }
                    EXPECT_EQ(variableInt("WATERSHED_COUNT") == 0, rectangles == 0);
                }
                // Out-of-range surface and result_type values, including INT_MAX.
                for (const auto& [key, value] : std::vector<std::pair<const char*, int>>{
                         {"surface", -1}, {"surface", 2}, {"result_type", -1}, {"result_type", 3}, {"result_type", 2147483647}}) {
                    SCOPED_TRACE(key + std::string(" ") + std::to_string(value));
                    ModuleRunner flood(modules::WaterShedCoreDefinition, "watershed");
                    // result_type 1 would change any image with objects, so an unchanged result
                    // shows the bad value was not acted on; for result_type keys the next line
                    // overrides it.
                    flood.set("result_type", 1);
                    flood.set(key, value);
                    Pixels result = image;
                    EXPECT_EQ(flood.run(result, w, h), 1);
                    EXPECT_EQ(result, image);
                }
            }
        }
    }
}

}  // namespace
}  // namespace oc::testing
