// Median: exact colours on small pictures (which pixel of the median intensity is taken, windows
// cut at the edges or larger than the image), the sides its "filter_size" texts give, and the
// sliding histogram held to the plain rule on random images and the bundled photograph.
#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "modules/fast_and_plain.h"
#include "modules/smooth/statistics_reference.h"

namespace oc::testing {
namespace {

Pixels median(Pixels image, int width, int height, const char* size) {
    ModuleRunner runner(modules::MedianCoreDefinition, "Median");
    runner.set("filter_size", size);
    EXPECT_EQ(runner.run(image, width, height), 1);
    return image;
}

TEST(MedianTest, DefaultSizeIsThree) {
    ModuleRunner runner(modules::MedianCoreDefinition, "Median");
    EXPECT_EQ(runner.module().readText("filter_size"), "3");
    Pixels image = randomImage(9, 8, 1);
    const Pixels want = plainMedian(image, 9, 8, 3);
    runner.run(image, 9, 8);
    EXPECT_EQ(image, want);
}

// A lone bright pixel is removed and a step stays where it is.
TEST(MedianTest, RemovesASpotAndKeepsAStep) {
    EXPECT_EQ(median(picture({".....", ".....", "..#..", ".....", "....."}), 5, 5, "3"), picture({".....", ".....", ".....", ".....", "....."}));
    const Pixels step = picture({"..##", "..##", "..##", "..##"});
    EXPECT_EQ(median(step, 4, 4, "3"), step);
}

// Every pixel has intensity 300 in a different colour: each window's median is 300, and of the
// pixels that have it, the last in row order gives the colour, the bottom-right of the window.
TEST(MedianTest, TheLastPixelInRowOrderOfTheMedianIntensityGivesTheColour) {
    Pixels image(4 * 3 * 3);
    for (int i = 0; i < 12; ++i) setPixel(image, 4, i % 4, i / 4, static_cast<unsigned char>(100 + i), 100, static_cast<unsigned char>(100 - i));
    const Pixels out = median(image, 4, 3, "3");
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(pixelAt(out, 4, x, y), pixelAt(image, 4, std::min(x + 1, 3), std::min(y + 1, 2))) << x << "," << y;
        }
    }
}

// A window cut at the image's corner holds 4 pixels: the median is the third smallest of them
// (running count above 4 / 2), not a count of half of 3 x 3 that 4 pixels never exceed.
TEST(MedianTest, WindowsCutAtTheEdgesUseHalfTheirOwnCount) {
    const Pixels image = picture({"\x0a\x14\x32", "\x1e\x28\x3c", "\x46\x50\x5a"});
    const Pixels out = median(image, 3, 3, "3");
    EXPECT_EQ(pixelAt(out, 3, 0, 0), 0x1e1e1eu);  // of 10, 20, 30, 40
    EXPECT_EQ(pixelAt(out, 3, 2, 2), 0x505050u);  // of 40, 60, 80, 90
    EXPECT_EQ(pixelAt(out, 3, 1, 0), 0x282828u);  // of 10, 20, 50, 30, 40, 60
    EXPECT_EQ(pixelAt(out, 3, 1, 1), 0x323232u);  // of all nine: the fifth smallest, 50
}

// A window larger than the image holds the whole image: every pixel takes the colour of rank
// floor(count / 2) among the image's intensities, sorted here independently of any histogram.
TEST(MedianTest, WindowsLargerThanTheImageTakeTheWholeImagesMedian) {
    struct Case {
        int width, height;
        const char* size;
    };
    for (const Case& c : std::vector<Case>{{5, 4, "100"}, {7, 3, "20"}, {1, 6, "2147483647"}, {4, 5, "10"}}) {
        const int count = c.width * c.height;
        std::vector<int> intensities(count);
        std::iota(intensities.begin(), intensities.end(), 0);
        std::shuffle(intensities.begin(), intensities.end(), std::mt19937(static_cast<unsigned>(count)));
        Pixels image(static_cast<std::size_t>(count) * 3);
        for (int i = 0; i < count; ++i) setPixel(image, c.width, i % c.width, i / c.width, static_cast<unsigned char>(intensities[i] * 9), 30, 1);
        const int wanted = count / 2;  // the intensity rank floor(count / 2) has
        const int at = static_cast<int>(std::find(intensities.begin(), intensities.end(), wanted) - intensities.begin());
        const Pixels out = median(image, c.width, c.height, c.size);
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(pixelAt(out, c.width, i % c.width, i / c.width), pixelAt(image, c.width, at % c.width, at / c.width))
                << c.width << "x" << c.height << " size " << c.size << " pixel " << i;
        }
    }
}

// The brightest possible pixels: the median search stops at the last intensity, 765.
TEST(MedianTest, WhiteWindowsStopAtTheLastIntensity) {
    const Pixels white = filledImage(6, 5, 255, 255, 255);
    for (const char* size : {"2", "3", "100"}) EXPECT_EQ(median(white, 6, 5, size), white) << size;
}

TEST(MedianTest, ImagesOfHeightTwoOrLessStayUnchanged) {
    struct Case {
        int width, height;
        bool changes;
    };
    for (const Case& c : std::vector<Case>{{5, 1, false}, {5, 2, false}, {1, 2, false}, {1, 3, true}, {3, 3, true}}) {
        const Pixels image = randomImage(c.width, c.height, 9);
        const Pixels want = c.changes ? plainMedian(image, c.width, c.height, 3) : image;
        EXPECT_EQ(median(image, c.width, c.height, "3"), want) << c.width << "x" << c.height;
    }
}

TEST(MedianTest, FilterSizeTextsGiveSidesFrom2To100) {
    struct Case {
        const char* text;
        int side;
    };
    const Pixels small = randomImage(23, 21, 7);
    for (const Case& c : std::vector<Case>{{"", 2}, {"0", 2}, {"1", 2}, {"-7", 2}, {"abc", 2}, {"-2147483648", 2},
                                           {"2", 2}, {"4", 4}, {"9", 9}, {"[3+4]", 7}}) {
        EXPECT_EQ(median(small, 23, 21, c.text), plainMedian(small, 23, 21, c.side)) << "\"" << c.text << "\"";
    }
    // On an image large enough to tell 100 from 99 and from larger sides.
    const Pixels large = randomImage(53, 52, 8);
    const Pixels hundred = plainMedian(large, 53, 52, 100);
    EXPECT_NE(hundred, plainMedian(large, 53, 52, 99));
    for (const char* text : {"100", "500", "2147483647"}) EXPECT_EQ(median(large, 53, 52, text), hundred) << text;
}

// ---- The sliding histogram and the vector kernel against the plain rule ------------------------------

class MedianPaths : public OnFastAndPlainPaths {};

// Widths from 17 up reach the vector kernel of side 3 (blocks of 16), most of them with a rest.
TEST_P(MedianPaths, MatchesThePlainRuleOnRandomImages) {
    struct Shape {
        int width, height;
    };
    const std::vector<Shape> shapes = {{1, 3},  {1, 9},  {9, 3},  {3, 3},  {4, 5},  {7, 7},  {13, 9},
                                       {17, 4}, {18, 5}, {19, 3}, {31, 17}, {34, 6}, {35, 5}, {64, 3}, {3, 40}};
    unsigned seed = 200;
    for (const Shape& shape : shapes) {
        // Noise, and few levels per byte so that intensities repeat in every window.
        for (const Pixels& image : {randomImage(shape.width, shape.height, ++seed), fewLevelImage(shape.width, shape.height, ++seed, 3)}) {
            for (int side = 2; side <= 12; ++side) {
                EXPECT_EQ(median(image, shape.width, shape.height, std::to_string(side).c_str()),
                          plainMedian(image, shape.width, shape.height, side))
                    << shape.width << "x" << shape.height << " size " << side;
            }
        }
    }
}

TEST_P(MedianPaths, MatchesThePlainRuleOnThePhotograph) {
    const Photograph photo = bundledPhotograph();
    ASSERT_GT(photo.width, 0) << "data/samples/coins.png";
    for (const Pixels* image : {&photo.grey, &photo.coloured}) {
        for (const char* size : {"3", "4", "9"}) {
            EXPECT_EQ(median(*image, photo.width, photo.height, size), plainMedian(*image, photo.width, photo.height, std::stoi(size)))
                << "size " << size;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, MedianPaths, ::testing::Bool(), pathName);

}  // namespace
}  // namespace oc::testing
