// Erode and Dilate: chamfer balls, the frame rule, single passes, colours carried with their tie
// order, avoid_connection, and settings out of bounds.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "modules/morphology/morphology_fixtures.h"

namespace oc::testing {
namespace {

using Settings = std::vector<std::pair<const char*, std::string>>;

Pixels run(const ModuleDefinition& definition, Pixels image, int width, int height, const Settings& settings) {
    ModuleRunner runner(definition, "m");
    for (const auto& [key, value] : settings) runner.set(key, value.c_str());
    EXPECT_EQ(runner.run(image, width, height), 1);
    return image;
}

Pixels erode(const Pixels& image, int width, int height, const Settings& settings) {
    return run(modules::ErodeCoreDefinition, image, width, height, settings);
}
Pixels dilate(const Pixels& image, int width, int height, const Settings& settings) {
    return run(modules::DilateCoreDefinition, image, width, height, settings);
}

constexpr int kMultiplier[] = {1, 1, 3, 5, 5};

TEST(ErodeTest, OneBackgroundPixelInAWhiteFieldErodesToTheChamferBall) {
    const int size = 47, centre = 23;
    Pixels white = filledImage(size, size, 255, 255, 255);
    setPixel(white, size, centre, centre, 0, 0, 0);
    for (int shape = 0; shape <= 4; ++shape) {
        const std::vector<int> distance =
            shortestPaths(size, size, shapeMoves(shape), [&](int x, int y) { return x == centre && y == centre; });
        for (int count = 2; count <= 20; ++count) {
            const Pixels out = erode(white, size, size, {{"kernal_shape", std::to_string(shape)}, {"count", std::to_string(count)}});
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const bool inBall = distance[y * size + x] <= count * kMultiplier[shape];
                    ASSERT_EQ(objectAt(out, size, x, y), !inBall) << "shape " << shape << " count " << count << " at " << x << "," << y;
                }
            }
        }
    }
}

// With erode_borders on the image edge is background: a white image erodes to its chamfer distance
// from the edge, for every shape (knight's steps never leave the image).
TEST(ErodeTest, ErodedBordersFollowTheDistanceFromTheEdge) {
    const int width = 23, height = 17;
    const Pixels white = filledImage(width, height, 255, 255, 255);
    for (int shape = 0; shape <= 4; ++shape) {
        const std::vector<int> distance = shortestPaths(width, height, shapeMoves(shape), [&](int x, int y) {
            return x == 0 || y == 0 || x == width - 1 || y == height - 1;
        });
        for (int count = 2; count <= 6; ++count) {
            const Pixels out = erode(white, width, height,
                                     {{"kernal_shape", std::to_string(shape)}, {"count", std::to_string(count)}, {"erode_borders", "1"}});
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    ASSERT_EQ(objectAt(out, width, x, y), distance[y * width + x] > count * kMultiplier[shape])
                        << "shape " << shape << " count " << count << " at " << x << "," << y;
                }
            }
        }
    }
}

// The frame rule as one table: a white 14 x 12 image with one black pixel at (6, 5), square shape.
// Borders off: the frame stays as it is and only the black pixel erodes (count 0: the pixels whose
// left, upper or upper-left neighbour is it); on: the edge is background too.
TEST(ErodeTest, FrameTableOfBordersAndCounts) {
    const int width = 14, height = 12, bx = 6, by = 5;
    Pixels image = filledImage(width, height, 255, 255, 255);
    setPixel(image, width, bx, by, 0, 0, 0);
    for (const bool borders : {false, true}) {
        for (const int count : {0, 1, 5, 260}) {
            const Pixels out = erode(image, width, height,
                                     {{"kernal_shape", "0"}, {"count", std::to_string(count)}, {"erode_borders", borders ? "1" : "0"}});
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const bool frame = x == 0 || y == 0 || x == width - 1 || y == height - 1;
                    bool removed;
                    if (count == 0) {
                        const bool nextToPixel = (x == bx || x == bx + 1) && (y == by || y == by + 1);
                        const bool nextToEdge = borders && (x == 1 || y == 1);
                        removed = nextToPixel || nextToEdge || (borders && frame);
                    } else {
                        const int toPixel = std::max(std::abs(x - bx), std::abs(y - by));
                        const int toEdge = std::min({x, y, width - 1 - x, height - 1 - y});
                        removed = frame ? borders : (toPixel <= count || (borders && toEdge <= count));
                    }
                    ASSERT_EQ(objectAt(out, width, x, y), !removed)
                        << "borders " << borders << " count " << count << " at " << x << "," << y;
                }
            }
        }
    }
}

// Counts whose distance limit reaches 255 and beyond never erode from the edge with borders off,
// and never blacken the frame of a dilated white image.
TEST(ErodeDilateTest, LargeCountsLeaveTheFrameAloneWithBordersOff) {
    const int width = 9, height = 7;
    const Pixels white = filledImage(width, height, 255, 255, 255);
    for (int shape = 0; shape <= 4; ++shape) {
        for (const char* count : {"0", "1", "5", "50", "51", "255", "260", "100000"}) {
            const Settings settings = {{"kernal_shape", std::to_string(shape)}, {"count", count}};
            EXPECT_EQ(erode(white, width, height, settings), white) << "shape " << shape << " count " << count;
            EXPECT_EQ(dilate(white, width, height, settings), white) << "shape " << shape << " count " << count;
        }
    }
}

// Borders off: the frame acts as far-away object whatever its pixels hold, so pixels next to it
// (column 1 here) are not eroded from it.
TEST(ErodeTest, CountZeroRemovesPixelsWithBackgroundLeftOrAbove) {
    const Pixels image = picture({
        ".........",
        ".#######.",
        ".#######.",
        ".##..###.",
        ".####.##.",
        ".#######.",
        ".........",
    });
    const Pixels expected = picture({
        ".........",
        ".#######.",
        ".#######.",
        ".##...##.",
        ".##....#.",
        ".####..#.",
        ".........",
    });
    EXPECT_EQ(erode(image, 9, 7, {{"count", "0"}}), expected);
}

TEST(ErodeTest, CountOneSquareRemovesPixelsWithAnyBackgroundNeighbour) {
    const Pixels image = picture({
        ".........",
        ".#######.",
        ".#######.",
        ".##.####.",
        ".#######.",
        ".#######.",
        ".........",
    });
    const Pixels expected = picture({
        ".........",
        ".#######.",
        ".#...###.",
        ".#...###.",
        ".#...###.",
        ".#######.",
        ".........",
    });
    EXPECT_EQ(erode(image, 9, 7, {{"count", "1"}, {"kernal_shape", "0"}}), expected);
    // The "1 - 2" shape also scales count 1 to one pass over all eight neighbours.
    EXPECT_EQ(erode(image, 9, 7, {{"count", "1"}, {"kernal_shape", "1"}}), expected);
    // Borders on: the frame is background and every pixel next to it goes too.
    const Pixels bordersOn = picture({
        ".........",
        ".........",
        ".....##..",
        ".....##..",
        ".....##..",
        ".........",
        ".........",
    });
    EXPECT_EQ(erode(image, 9, 7, {{"count", "1"}, {"kernal_shape", "0"}, {"erode_borders", "1"}}), bordersOn);
}

TEST(ErodeTest, KernalShapeIsReadUnderItsCatalogSpelling) {
    Pixels image = filledImage(9, 9, 255, 255, 255);
    setPixel(image, 9, 4, 4, 0, 0, 0);
    const Pixels square = erode(image, 9, 9, {{"count", "2"}, {"kernal_shape", "0"}});
    const Pixels cityBlock = erode(image, 9, 9, {{"count", "2"}, {"kernal_shape", "1"}});
    EXPECT_FALSE(objectAt(square, 9, 6, 6));
    EXPECT_TRUE(objectAt(cityBlock, 9, 6, 6));
    EXPECT_FALSE(objectAt(cityBlock, 9, 6, 4));
}

TEST(ErodeTest, ColoursOfKeptPixelsStay) {
    Pixels image = filledImage(9, 9, 0, 0, 0);
    for (int y = 2; y < 7; ++y)
        for (int x = 2; x < 7; ++x) setPixel(image, 9, x, y, static_cast<unsigned char>(x * 40), 0, static_cast<unsigned char>(y));
    const Pixels out = erode(image, 9, 9, {{"count", "1"}, {"kernal_shape", "0"}});
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const bool kept = x >= 3 && x <= 5 && y >= 3 && y <= 5;
            EXPECT_EQ(pixelAt(out, 9, x, y), kept ? pixelAt(image, 9, x, y) : 0u) << x << "," << y;
        }
    }
}

// Red at (3, 3) and green at (5, 3) grow by 2 with the square shape. (4, 3): left before right;
// (4, 4): upper-left before upper-right in the forward pass; (4, 2) and (4, 1) are first reached in
// the backward pass, where lower-right comes before lower-left.
TEST(DilateTest, BlobsGrowInTheirOwnColoursWithTheCandidateOrderOnTies) {
    const int width = 9, height = 7;
    Pixels image = filledImage(width, height, 0, 0, 0);
    setPixel(image, width, 3, 3, 0, 0, 255);
    setPixel(image, width, 5, 3, 0, 255, 0);
    const Pixels out = dilate(image, width, height, {{"count", "2"}, {"kernal_shape", "0"}});
    const std::vector<std::string> expected = {
        ".........",
        ".rrrgggg.",
        ".rrrgggg.",
        ".rrrrggg.",
        ".rrrrggg.",
        ".rrrrggg.",
        ".........",
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const char c = expected[y][x];
            const std::uint32_t want = c == 'r' ? 0x0000FFu : c == 'g' ? 0x00FF00u : 0u;
            EXPECT_EQ(pixelAt(out, width, x, y), want) << x << "," << y;
        }
    }
}

TEST(DilateTest, CountZeroTakesTheUpperLeftThenUpperThenLeftColour) {
    const int width = 6, height = 5;
    Pixels image = filledImage(width, height, 0, 0, 0);
    setPixel(image, width, 1, 1, 1, 0, 0);  // upper-left of (2, 2)
    setPixel(image, width, 2, 1, 2, 0, 0);  // upper of (2, 2), upper-left of (3, 2)
    setPixel(image, width, 1, 2, 3, 0, 0);  // left of (2, 2)
    const Pixels out = dilate(image, width, height, {{"count", "0"}});
    EXPECT_EQ(pixelAt(out, width, 2, 2), 0x010000u);
    EXPECT_EQ(pixelAt(out, width, 3, 2), 0x020000u);
    EXPECT_EQ(pixelAt(out, width, 3, 1), 0x020000u);  // left
    EXPECT_EQ(pixelAt(out, width, 1, 3), 0x030000u);  // upper
    EXPECT_EQ(pixelAt(out, width, 2, 3), 0x030000u);  // upper-left (1, 2); upper (2, 2) was black before the pass
    EXPECT_EQ(pixelAt(out, width, 0, 1), 0u);         // frame
}

// Dilation spreads over the eight-neighbourhood only: the disc shape dilates as "5 - 7" does, so
// the pixel a knight's path would reach within 35 units stays black.
TEST(DilateTest, DiscShapeDilatesWithoutKnightSteps) {
    const int size = 21;
    Pixels image = filledImage(size, size, 0, 0, 0);
    setPixel(image, size, 10, 4, 255, 255, 255);
    const Pixels disc = dilate(image, size, size, {{"count", "7"}, {"kernal_shape", "4"}});
    EXPECT_EQ(disc, dilate(image, size, size, {{"count", "7"}, {"kernal_shape", "3"}}));
    EXPECT_FALSE(objectAt(disc, size, 13, 10));  // 3 across, 6 down: 33 by knight's steps, 36 without
    EXPECT_TRUE(objectAt(disc, size, 12, 9));
    // Erosion keeps its knight's steps: the same offset is within 35 units.
    Pixels white = filledImage(size, size, 255, 255, 255);
    setPixel(white, size, 10, 4, 0, 0, 0);
    EXPECT_FALSE(objectAt(erode(white, size, size, {{"count", "7"}, {"kernal_shape", "4"}}), size, 13, 10));
}

// With dilate_borders on the frame is a source that carries its own colours into the image.
TEST(DilateTest, TheFrameCarriesItsColourWithBordersOn) {
    const int width = 10, height = 10;
    Pixels image = filledImage(width, height, 0, 0, 0);
    for (int y = 0; y < height; ++y) setPixel(image, width, 0, y, 0, 0, 255);
    const Settings on = {{"count", "2"}, {"kernal_shape", "0"}, {"dilate_borders", "1"}};
    const Pixels out = dilate(image, width, height, on);
    for (int y = 1; y < height - 1; ++y) {
        EXPECT_EQ(pixelAt(out, width, 1, y), 0x0000FFu) << y;
        EXPECT_EQ(pixelAt(out, width, 3, y), 0u) << y;
    }
    EXPECT_EQ(pixelAt(out, width, 2, 4), 0x0000FFu);
    EXPECT_EQ(dilate(image, width, height, {{"count", "2"}, {"kernal_shape", "0"}}), image);
}

int countBlobs(const Pixels& image, int width, int height) {
    std::vector<int> seen(static_cast<std::size_t>(width) * height, 0);
    int blobs = 0;
    for (int start = 0; start < width * height; ++start) {
        if (seen[start] || !objectAt(image, width, start % width, start / width)) continue;
        ++blobs;
        std::vector<int> stack = {start};
        seen[start] = 1;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = at % width + dx, y = at / width + dy;
                    if (x < 0 || y < 0 || x >= width || y >= height || seen[y * width + x] || !objectAt(image, width, x, y)) continue;
                    seen[y * width + x] = 1;
                    stack.push_back(y * width + x);
                }
            }
        }
    }
    return blobs;
}

TEST(DilateTest, AvoidConnectionKeepsABlackLineBetweenBlobs) {
    const Pixels image = picture({
        "..............",
        "..###...###...",
        "..###....##...",
        "..###.....#...",
        "..............",
        "..............",
        "..............",
    });
    for (const char* shape : {"0", "2", "4"}) {
        for (const char* count : {"2", "3", "6"}) {
            const Settings grow = {{"count", count}, {"kernal_shape", shape}};
            Settings avoid = grow;
            avoid.push_back({"avoid_connection", "1"});
            EXPECT_EQ(countBlobs(dilate(image, 14, 7, grow), 14, 7), 1) << shape << " " << count;
            const Pixels apart = dilate(image, 14, 7, avoid);
            EXPECT_EQ(countBlobs(apart, 14, 7), 2) << shape << " " << count;
        }
    }
}

// Out-of-bounds settings on images of 1 x 1 to 6 x 6 whose objects fill the first and last rows and
// columns: lists outside their options leave the image unchanged; negative counts act as 0; huge
// counts reach everything; nothing is read or written outside the image (sanitizers in CI).
TEST(ErodeDilateTest, SmallImagesAndSettingsOutOfBounds) {
    const std::vector<const char*> counts = {"", "abc", "0", "-1", "-2147483648", "1", "3", "2147483647", "13108"};
    unsigned seed = 5;
    for (int width = 1; width <= 6; ++width) {
        for (int height = 1; height <= 6; ++height) {
            Pixels image = blobImage(width, height, ++seed, 3, true);
            setPixel(image, width, 0, 0, 9, 9, 9);
            setPixel(image, width, width - 1, height - 1, 7, 0, 0);
            for (const auto* definition : {&modules::ErodeCoreDefinition, &modules::DilateCoreDefinition}) {
                for (const char* list : {"-1", "3", "5", "1000"}) {
                    const bool shapeOk = std::string(list) == "3";
                    EXPECT_EQ(run(*definition, image, width, height, {{"kernal_shape", list}, {"count", "2"}}),
                              shapeOk ? run(*definition, image, width, height, {{"kernal_shape", "3"}, {"count", "2"}}) : image);
                    if (!shapeOk) {
                        EXPECT_EQ(run(*definition, image, width, height, {{"direction", list}}), image);
                    }
                }
                for (const char* count : counts) {
                    for (const char* shape : {"0", "4"}) {
                        for (const char* borders : {"0", "1"}) {
                            const char* bordersKey = definition == &modules::ErodeCoreDefinition ? "erode_borders" : "dilate_borders";
                            for (const char* direction : {"0", "1", "2"}) {
                                const Settings settings = {{"count", count}, {"kernal_shape", shape}, {bordersKey, borders}, {"direction", direction}, {"avoid_connection", "1"}};
                                const Pixels out = run(*definition, image, width, height, settings);
                                if (width <= 2 || height <= 2) {
                                    EXPECT_EQ(out, image);
                                }
                                const bool negative = count[0] == '-';
                                if (negative) {
                                    Settings zero = settings;
                                    zero[0].second = "0";
                                    EXPECT_EQ(out, run(*definition, image, width, height, zero)) << count;
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace oc::testing
