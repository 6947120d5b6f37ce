// Mean, Max, Min, Midpoint and MaxMinusMin: exact results on small pictures, the window sizes their
// "filter_size" texts give, and the running-sum and sliding-extreme paths held to a plain
// per-pixel computation of each rule on random images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "modules/blob/module_runner.h"
#include "modules/fast_and_plain.h"
#include "modules/sample_photo.h"
#include "modules/smooth/box_filters.h"
#include "vars/variable_store.h"

namespace oc::testing {
namespace {

enum class Statistic { kMean, kMax, kMin, kMidpoint, kMaxMinusMin };
enum Direction { kAll = 0, kHorizontal = 1, kVertical = 2 };

struct ModuleCase {
    const char* name;
    const ModuleDefinition& definition;
    Statistic statistic;
};

const std::vector<ModuleCase>& allModules() {
    static const std::vector<ModuleCase> modules = {
        {"Mean", modules::MeanCoreDefinition, Statistic::kMean},
        {"Max", modules::MaxCoreDefinition, Statistic::kMax},
        {"Min", modules::MinCoreDefinition, Statistic::kMin},
        {"Midpoint", modules::MidCoreDefinition, Statistic::kMidpoint},
        {"MaxMinusMin", modules::MaxMinusMinCoreDefinition, Statistic::kMaxMinusMin},
    };
    return modules;
}

// ---- The plain rule -----------------------------------------------------------------------------

// Window of side n around i: n / 2 positions before, n - 1 - n / 2 after, cut to 0 ... size - 1.
int windowStart(int i, int n) { return std::max(i - n / 2, 0); }
int windowEnd(int i, int n, int size) { return std::min(i + n - 1 - n / 2, size - 1); }

// The statistic of every byte over its window, visiting every pixel of every window. `across` and
// `along` are the window sides along x and y.
Pixels plainStatistic(const Pixels& image, int width, int height, Statistic statistic, int across, int along) {
    Pixels out(image.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                long sum = 0, count = 0;
                int largest = 0, smallest = 255;
                for (int v = windowStart(y, along); v <= windowEnd(y, along, height); ++v) {
                    for (int u = windowStart(x, across); u <= windowEnd(x, across, width); ++u) {
                        const int value = image[(static_cast<std::size_t>(v) * width + u) * 3 + c];
                        sum += value;
                        ++count;
                        largest = std::max(largest, value);
                        smallest = std::min(smallest, value);
                    }
                }
                int result = 0;
                switch (statistic) {
                    case Statistic::kMean: result = static_cast<int>(sum / count); break;
                    case Statistic::kMax: result = largest; break;
                    case Statistic::kMin: result = smallest; break;
                    case Statistic::kMidpoint: result = (largest + smallest) / 2; break;
                    case Statistic::kMaxMinusMin: result = largest - smallest; break;
                }
                out[(static_cast<std::size_t>(y) * width + x) * 3 + c] = static_cast<unsigned char>(result);
            }
        }
    }
    return out;
}

// What the module should give for a side already clamped to 2 ... 100: Mean lowers the side below
// the image's width and height and leaves images under 2 pixels wide or high alone.
Pixels expected(const Pixels& image, int width, int height, Statistic statistic, int side, int direction = kAll) {
    if (statistic == Statistic::kMean) {
        if (width < 2 || height < 2) return image;
        side = std::min({side, width - 1, height - 1});
    }
    return plainStatistic(image, width, height, statistic, direction == kVertical ? 1 : side,
                          direction == kHorizontal ? 1 : side);
}

Pixels randomImage(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    Pixels image(static_cast<std::size_t>(width) * height * 3);
    for (unsigned char& byte : image) byte = static_cast<unsigned char>(random() & 0xFF);
    return image;
}

Pixels runModule(const ModuleCase& module, Pixels image, int width, int height, const char* size,
                 int direction = kAll) {
    ModuleRunner runner(module.definition, module.name);
    runner.set("filter_size", size);
    if (direction != kAll) runner.set("direction", direction);
    EXPECT_EQ(runner.run(image, width, height), 1);
    return image;
}

// ---- Exact results on small pictures ------------------------------------------------------------

TEST(BoxStatisticsTest, UniformImagesStayUnchanged) {
    const Pixels uniform = filledImage(9, 6, 17, 128, 250);
    for (const ModuleCase& module : allModules()) {
        const bool isContrast = module.statistic == Statistic::kMaxMinusMin;
        for (const char* size : {"2", "3", "8"}) {
            const Pixels out = runModule(module, uniform, 9, 6, size);
            EXPECT_EQ(out, isContrast ? filledImage(9, 6, 0, 0, 0) : uniform) << module.name << " size " << size;
        }
    }
}

// A bright pixel on black reaches exactly the pixels whose window holds it: for even sides the
// window reaches one pixel further back than forward, so the spot grows forward.
TEST(BoxStatisticsTest, ABrightPixelSpreadsOverExactlyTheWindow) {
    struct Case {
        const char* name;
        Statistic statistic;
        const char* size;
        int direction;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {"Max", Statistic::kMax, "3", kAll, {".....", ".###.", ".###.", ".###.", "....."}},
        {"Max", Statistic::kMax, "2", kAll, {".....", ".....", "..##.", "..##.", "....."}},
        {"Max", Statistic::kMax, "4", kAll, {".....", ".####", ".####", ".####", ".####"}},
        {"Max", Statistic::kMax, "3", kHorizontal, {".....", ".....", ".###.", ".....", "....."}},
        {"Max", Statistic::kMax, "3", kVertical, {".....", "..#..", "..#..", "..#..", "....."}},
        {"Min", Statistic::kMin, "3", kAll, {".....", ".....", ".....", ".....", "....."}},
        {"MaxMinusMin", Statistic::kMaxMinusMin, "3", kAll, {".....", ".###.", ".###.", ".###.", "....."}},
        {"Midpoint", Statistic::kMidpoint, "2", kAll, {".....", ".....", "..\x7f\x7f.", "..\x7f\x7f.", "....."}},
    };
    for (const Case& c : cases) {
        const ModuleCase& module = *std::find_if(allModules().begin(), allModules().end(),
                                                 [&](const ModuleCase& m) { return m.statistic == c.statistic; });
        Pixels image = picture({".....", ".....", "..#..", ".....", "....."});
        EXPECT_EQ(runModule(module, image, 5, 5, c.size, c.direction), picture(c.rows))
            << c.name << " size " << c.size << " direction " << c.direction;
    }
}

TEST(BoxStatisticsTest, ADarkPixelSpreadsUnderMin) {
    const Pixels out = runModule(allModules()[2], picture({"####", "#.##", "####"}), 4, 3, "3");
    EXPECT_EQ(out, picture({"...#", "...#", "...#"}));
}

// Mean divides by the pixels inside the image: a corner's 3 x 3 window holds 4 of them, an edge's 6.
TEST(BoxStatisticsTest, MeanDividesByThePixelsInsideTheImage) {
    Pixels image = filledImage(5, 5, 0, 0, 0);
    setPixel(image, 5, 0, 0, 255, 200, 9);
    const Pixels out = runModule(allModules()[0], image, 5, 5, "3");
    EXPECT_EQ(pixelAt(out, 5, 0, 0), (63u << 16) | (50u << 8) | 2u);  // / 4
    EXPECT_EQ(pixelAt(out, 5, 1, 0), (42u << 16) | (33u << 8) | 1u);  // / 6
    EXPECT_EQ(pixelAt(out, 5, 0, 1), (42u << 16) | (33u << 8) | 1u);
    EXPECT_EQ(pixelAt(out, 5, 1, 1), (28u << 16) | (22u << 8) | 1u);  // / 9
    EXPECT_EQ(pixelAt(out, 5, 2, 2), 0u);
}

// A step from 0 to 90 along x: the 3 x 3 means next to it are 30 and 60; Max moves the step one
// pixel back, Min one pixel forward.
TEST(BoxStatisticsTest, AStepIsSmoothedOrMovedByOnePixel) {
    const Pixels step = picture({"...ZZZ", "...ZZZ", "...ZZZ", "...ZZZ"});  // 'Z' is 90
    struct Case {
        int module;
        std::string row;
    };
    const std::vector<Case> cases = {
        {0, std::string("\0\0\x1e\x3c\x5a\x5a", 6)},
        {1, "..ZZZZ"},
        {2, "....ZZ"},
        {3, std::string("..--ZZ")},  // '-' is 45
        {4, "..ZZ.."},
    };
    for (const Case& c : cases) {
        const Pixels out = runModule(allModules()[c.module], step, 6, 4, "3");
        EXPECT_EQ(out, picture({c.row, c.row, c.row, c.row})) << allModules()[c.module].name;
    }
}

// ---- Window sizes -------------------------------------------------------------------------------

TEST(BoxStatisticsTest, FilterSizeTextsGiveSidesFrom2To100) {
    variableStore().putInt("BOX_SIDE", 5);
    struct Case {
        const char* text;
        int side;
    };
    const std::vector<Case> cases = {{"", 2},    {"0", 2},          {"1", 2},  {"-7", 2},    {"abc", 2},
                                     {"2", 2},   {"4", 4},          {"7", 7},  {"[2+4]", 6}, {"BOX_SIDE", 5},
                                     {"[BOX_SIDE]", 5}};
    const Pixels image = randomImage(23, 21, 7);
    for (const ModuleCase& module : allModules()) {
        for (const Case& c : cases) {
            EXPECT_EQ(runModule(module, image, 23, 21, c.text), expected(image, 23, 21, module.statistic, c.side))
                << module.name << " filter_size \"" << c.text << "\"";
        }
    }
}

// On a 101 x 101 black image a bright pixel in the middle spreads over exactly side x side pixels.
TEST(BoxStatisticsTest, MaxWindowsStopAt100) {
    struct Case {
        const char* text;
        long side;
    };
    for (const Case& c : std::vector<Case>{{"99", 99}, {"100", 100}, {"500", 100}, {"2147483647", 100}}) {
        Pixels image = filledImage(101, 101, 0, 0, 0);
        setPixel(image, 101, 50, 50, 255, 255, 255);
        const Pixels out = runModule(allModules()[1], image, 101, 101, c.text);
        EXPECT_EQ(std::count(out.begin(), out.end(), 255), c.side * c.side * 3) << c.text;
    }
}

// On an image large enough for 100 x 100 boxes, "500" gives the means of "100" and not those of "99".
TEST(BoxStatisticsTest, MeanWindowsStopAt100) {
    const Pixels image = randomImage(104, 103, 11);
    const Pixels out = runModule(allModules()[0], image, 104, 103, "500");
    EXPECT_EQ(out, runModule(allModules()[0], image, 104, 103, "100"));
    EXPECT_NE(out, runModule(allModules()[0], image, 104, 103, "99"));
}

// Mean leaves images under 2 pixels wide or high alone and lowers its side below both sides.
TEST(BoxStatisticsTest, MeanFitsItsBoxInsideSmallImages) {
    struct Case {
        int width, height;
        const char* size;
        int side;  // -1: unchanged
    };
    const std::vector<Case> cases = {{1, 1, "3", -1}, {1, 7, "3", -1}, {7, 1, "3", -1}, {2, 2, "3", 1},
                                     {3, 3, "3", 2},  {4, 4, "3", 3},  {5, 4, "10", 3}, {9, 7, "100", 6}};
    for (const Case& c : cases) {
        const Pixels image = randomImage(c.width, c.height, 3);
        const Pixels want =
            c.side < 0 ? image : plainStatistic(image, c.width, c.height, Statistic::kMean, c.side, c.side);
        EXPECT_EQ(runModule(allModules()[0], image, c.width, c.height, c.size), want)
            << c.width << "x" << c.height << " size " << c.size;
    }
}

TEST(BoxStatisticsTest, DirectionsOutsideTheListLeaveTheImageUnchanged) {
    const Pixels image = randomImage(7, 5, 5);
    for (int module : {1, 2}) {
        for (int direction : {-1, 3, 100}) {
            EXPECT_EQ(runModule(allModules()[module], image, 7, 5, "3", direction), image)
                << allModules()[module].name << " direction " << direction;
        }
    }
}

// ---- The fast paths against the plain rule ------------------------------------------------------

TEST(BoxStatisticsTest, EveryModuleMatchesThePlainRuleOnRandomImages) {
    struct Shape {
        int width, height;
    };
    const std::vector<Shape> shapes = {{1, 1}, {1, 9}, {9, 1},  {2, 2},   {3, 3},  {4, 5},
                                       {5, 7}, {7, 7}, {13, 9}, {31, 17}, {64, 3}, {3, 40}};
    unsigned seed = 100;
    for (const Shape& shape : shapes) {
        const Pixels image = randomImage(shape.width, shape.height, ++seed);
        for (const ModuleCase& module : allModules()) {
            for (int side = 2; side <= 12; ++side) {
                const std::string size = std::to_string(side);
                EXPECT_EQ(runModule(module, image, shape.width, shape.height, size.c_str()),
                          expected(image, shape.width, shape.height, module.statistic, side))
                    << module.name << " " << shape.width << "x" << shape.height << " size " << side;
            }
        }
    }
}

TEST(BoxStatisticsTest, MaxAndMinAlongLinesMatchThePlainRule) {
    const Pixels image = randomImage(27, 19, 42);
    for (int module : {1, 2}) {
        for (int direction : {kHorizontal, kVertical}) {
            for (int side : {2, 3, 6, 11, 30}) {
                const std::string size = std::to_string(side);
                EXPECT_EQ(runModule(allModules()[module], image, 27, 19, size.c_str(), direction),
                          expected(image, 27, 19, allModules()[module].statistic, side, direction))
                    << allModules()[module].name << " direction " << direction << " size " << side;
            }
        }
    }
}

// The vector kernels (whole runs of 32 bytes) and the plain loops give the plain rule's bytes on a
// piece of the photograph and on noise whose rows leave a tail of fewer than 32 bytes.
class BoxStatisticsPaths : public OnFastAndPlainPaths {};

Pixels cropOf(const Photo& photo, int left, int top, int width, int height) {
    Pixels crop;
    for (int y = top; y < top + height; ++y) {
        const auto row = photo.pixels.begin() + (static_cast<std::ptrdiff_t>(y) * photo.width + left) * 3;
        crop.insert(crop.end(), row, row + width * 3);
    }
    return crop;
}

TEST_P(BoxStatisticsPaths, FollowThePlainRuleOnPhotoAndNoise) {
    const Photo photo = samplePhoto();
    ASSERT_GE(photo.width, 200);
    ASSERT_GE(photo.height, 150);
    struct Picture {
        Pixels pixels;
        int width, height;
    };
    const Picture pictures[] = {{cropOf(photo, 120, 90, 48, 40), 48, 40}, {randomImage(37, 23, 9), 37, 23}};
    for (const Picture& picture : pictures) {
        for (const ModuleCase& module : allModules()) {
            for (const int side : {3, 8, 15}) {
                const std::string size = std::to_string(side);
                EXPECT_EQ(runModule(module, picture.pixels, picture.width, picture.height, size.c_str()),
                          expected(picture.pixels, picture.width, picture.height, module.statistic, side))
                    << module.name << " " << picture.width << "x" << picture.height << " size " << side;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, BoxStatisticsPaths, ::testing::Bool(), pathName);

// Sides beyond the modules' 100 (Flatten asks for up to 1001): windows of more than 10000 pixels
// divide exactly. The reference takes each window's sum from a summed-area table.
TEST(BoxMeanFilterTest, WideWindowsDivideExactly) {
    const int width = 1100, height = 1050;  // room for whole windows of 1001 x 1001 pixels
    Pixels image = randomImage(width, height, 77);
    std::vector<std::uint64_t> table(static_cast<std::size_t>(width + 1) * (height + 1) * 3, 0);
    auto at = [&](int x, int y, int c) -> std::uint64_t& { return table[(static_cast<std::size_t>(y) * (width + 1) + x) * 3 + c]; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                at(x + 1, y + 1, c) = image[(static_cast<std::size_t>(y) * width + x) * 3 + c] + at(x, y + 1, c) +
                                      at(x + 1, y, c) - at(x, y, c);
    for (const int side : {150, 1001}) {
        Pixels expected(image.size());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int x0 = windowStart(x, side), x1 = windowEnd(x, side, width) + 1;
                const int y0 = windowStart(y, side), y1 = windowEnd(y, side, height) + 1;
                for (int c = 0; c < 3; ++c) {
                    const std::uint64_t sum = at(x1, y1, c) - at(x0, y1, c) - at(x1, y0, c) + at(x0, y0, c);
                    expected[(static_cast<std::size_t>(y) * width + x) * 3 + c] =
                        static_cast<unsigned char>(sum / (static_cast<std::uint64_t>(x1 - x0) * (y1 - y0)));
                }
            }
        }
        Pixels result(image.size());
        smooth::BoxMeanFilter filter;
        filter.apply(image.data(), result.data(), width, height, side);
        EXPECT_EQ(result, expected) << "side " << side;
    }
    // A single-precision reciprocal would turn some of these means into 19 or 132.
    for (const unsigned char level : {20, 133}) {
        const Pixels uniform(image.size(), level);
        Pixels result(image.size());
        smooth::BoxMeanFilter filter;
        filter.apply(uniform.data(), result.data(), width, height, 1001);
        EXPECT_EQ(result, uniform) << "level " << int(level);
    }
}

}  // namespace
}  // namespace oc::testing
