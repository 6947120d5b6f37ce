// Auto_Threshold: the level of every method on fixtures with levels worked out by hand, and the mask.
#include <random>

#include "modules/blob/labeling.h"
#include "modules/blob/module_runner.h"

namespace oc::testing {
namespace {

// One row of grey pixels: `count` pixels of each level, in the order given.
Pixels grayRow(const std::vector<std::pair<int, int>>& levels) {
    // Each pixel gets three equal bytes, so its grey value equals level.
    Pixels image;
    for (auto [level, count] : levels)
        for (int i = 0; i < count; ++i) image.insert(image.end(), 3, static_cast<unsigned char>(level));
    return image;
}

// One fixture per case: method code, extra settings, image, size, and the AUTO_THRESHOLD value the
// module must publish.
struct MethodCase {
    const char* name;
    int method;
    std::vector<std::pair<const char*, const char*>> settings;
    Pixels image;
    int width, height;
    int expected;
};

TEST(AutoThreshold, EveryMethodFindsTheLevelWorkedOutByHand) {
    // Ten pixels, 6 at grey 40 and 4 at grey 200. For Black Percent, 50 % of them lies within the
    // six at 40 and the published level is 41. At 70 % it reaches the 200s and gives 201.
    const Pixels twoLevels = grayRow({{40, 6}, {200, 4}});
    const Pixels wide = grayRow({{40, 42}, {200, 28}});  // smoothed: s = 6 over 37 ... 43, 4 over 197 ... 203
    // Edge Percent: interior strengths 8 x 90 - 30 = 690 and 8 x 30 - 90 = 150 weigh grey 90 by 100.
    const Pixels edges = grayRow({{0, 5}, {90, 1}, {30, 1}, {0, 5}});
    // For Mean Level, (6 x 40 + 4 x 200) / 10 = 104. Without black, the 0s are skipped and the two
    // 100s give 100; with black, 200 / 4 = 50. Iterative lands midway: (40 + 200) / 2 = 120, and
    // (0 + 255) / 2 = 127.5 is published as 128.
    const MethodCase cases[] = {
        {"two peaks", 0, {}, wide, 70, 1, 44},  // valley after P = 37 toward Q = 197
        {"two peaks, one peak", 0, {}, grayRow({{40, 70}}), 70, 1, 44},  // Q = 255
        {"mean level", 1, {}, twoLevels, 10, 1, 104},
        {"mean level without black", 1, {{"ignore_black", "TRUE"}}, grayRow({{0, 2}, {100, 2}}), 4, 1, 100},
        {"mean level with black", 1, {}, grayRow({{0, 2}, {100, 2}}), 4, 1, 50},
        {"black percent 50", 2, {}, twoLevels, 10, 1, 41},
        {"black percent 70", 2, {{"percent", "70"}}, twoLevels, 10, 1, 201},
        {"black percent 0", 2, {{"percent", "0"}}, twoLevels, 10, 1, 0},
        {"edge percent", 3, {}, edges, 4, 3, 91},
        {"edge percent, one strength", 3, {}, grayRow({{0, 4}, {90, 1}, {0, 4}}), 3, 3, 0},
        {"entropy", 4, {}, grayRow({{40, 18}, {100, 1}, {200, 1}}), 20, 1, 40},
        {"cluster", 5, {}, twoLevels, 10, 1, 40},
        {"iterative", 6, {}, twoLevels, 10, 1, 120},
        {"iterative, black and white", 6, {}, grayRow({{0, 3}, {255, 3}}), 6, 1, 128},
        {"symmetry", 7, {}, wide, 70, 1, 35},  // two bins of 6 taken upward from 37: 2 x 37 - 39
        {"triangle", 8, {}, wide, 70, 1, 44},
        {"clip", 10, {{"clip_percent", "40"}},
         grayRow({{10, 1}, {20, 1}, {30, 1}, {40, 1}, {50, 1}, {60, 1}, {70, 1}, {80, 1}, {90, 1}, {100, 1}}), 10, 1,
         21},
    };
    for (const MethodCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new runner for each case, so no setting from an earlier case carries over.
        ModuleRunner module(modules::AutoThresholdCoreDefinition, "Auto_Threshold");
        module.set("method", c.method);
        for (auto [key, value] : c.settings) module.set(key, value);
        Pixels image = c.image;
        EXPECT_EQ(module.run(image, c.width, c.height), 1);
        // The level is read from the AUTO_THRESHOLD variable that the module writes.
        EXPECT_EQ(variableInt("AUTO_THRESHOLD"), c.expected);
    }
}

TEST(AutoThreshold, SinglePeakKeepsPixelsNearTheColorPeaks) {
    Pixels image;
    // Seven pixels of (50, 100, 150) and three of (200, 10, 90).
    for (int i = 0; i < 7; ++i) image.insert(image.end(), {50, 100, 150});
    for (int i = 0; i < 3; ++i) image.insert(image.end(), {200, 10, 90});
    ModuleRunner module(modules::AutoThresholdCoreDefinition, "Auto_Threshold");
    module.set("method", 9);
    module.set("result_type", 2);
    Pixels result = image;
    // Result type 2 keeps the colour of foreground pixels. The seven pixels near the peaks keep
    // 0x326496, the colorKey of (50, 100, 150) with byte 0 highest, and the other three become 0.
    module.run(result, 10, 1);
    EXPECT_EQ(variableInt("AUTO_THRESHOLD"), 99);  // peaks 49, 99, 149 (first of three equal means)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(pixelAt(result, 10, x, 0), x < 7 ? 0x326496u : 0u) << x;
}

// Cluster and Entropy end the dark class at T, so level T itself is background.
TEST(AutoThreshold, DarkClassOfClusterAndEntropyBecomesBackground) {
    struct Case {
        int method;
        Pixels image;
        int width;
    };
    // Both cases reuse fixtures from the first test whose published level is 40.
    const Case cases[] = {{5, grayRow({{40, 6}, {200, 4}}), 10}, {4, grayRow({{40, 18}, {100, 1}, {200, 1}}), 20}};
    for (const Case& c : cases) {
        ModuleRunner module(modules::AutoThresholdCoreDefinition, "Auto_Threshold");
        module.set("method", c.method);
        Pixels image = c.image;
        module.run(image, c.width, 1);
        for (int x = 0; x < c.width; ++x) {
            // Only pixels brighter than 40 may turn white, so pixels exactly at level 40 must come
            // out black.
            const bool bright = c.image[3 * x] > 40;
            EXPECT_EQ(pixelAt(image, c.width, x, 0), bright ? 0xFFFFFFu : 0u) << "method " << c.method << " x " << x;
        }
    }
}

// Colour pixels on images long enough for the 16-pixel path: the mask follows each pixel's grey
// value floor((b0 + b1 + b2) / 3) against the level, in every result type.
TEST(AutoThreshold, MaskFollowsTheGrayValueOfColorPixels) {
    // A fixed seed keeps the random image the same on every run.
    std::mt19937 random(4);
    // 61 x 40 = 2440 pixels with random bytes in all three channels.
    Pixels input(61 * 40 * 3);  // enough pixels to meet the sums just below and at the level
    for (unsigned char& b : input) b = static_cast<unsigned char>(random());
    for (int method : {0, 5}) {  // Two Peaks: grey T is foreground; Cluster (Otsu): grey T is background
        for (int type = 0; type < 4; ++type) {
            SCOPED_TRACE("method " + std::to_string(method) + " type " + std::to_string(type));
            ModuleRunner module(modules::AutoThresholdCoreDefinition, "Auto_Threshold");
            module.set("method", method);
            module.set("result_type", type);
            Pixels image = input;
            module.run(image, 61, 40);
            // Cluster's level is background, so its foreground starts one above it. Two Peaks
            // counts the level itself as foreground.
            const int level = variableInt("AUTO_THRESHOLD") + (method == 5 ? 1 : 0);
            for (std::size_t i = 0; i < input.size(); i += 3) {
                // Integer division gives the floor of the mean of the three bytes.
                const bool fore = (input[i] + input[i + 1] + input[i + 2]) / 3 >= level;
                const std::uint32_t color = blob::colorKey(&input[i]);
                // Result types 0 to 3 are expected as a white mask on black, its inverse,
                // foreground colours on black, and background colours on black.
                const std::uint32_t expected[] = {fore ? 0xFFFFFFu : 0u, fore ? 0u : 0xFFFFFFu, fore ? color : 0u,
                                                  fore ? 0u : color};
                ASSERT_EQ(blob::colorKey(&image[i]), expected[type]) << "pixel " << i / 3;
            }
        }
    }
}

TEST(AutoThreshold, RangeMovesTheLevelAppliedButNotThePublishedOne) {
    struct Case {
        const char* minRange;
        const char* maxRange;
        std::uint32_t at40, at200;
    };
    // The published level stays 201, but the level applied to pixels is clamped into
    // min_range..max_range. At 150, the 40s are black and the 200s white. At 30, both greys reach
    // it. At 210, both fall below it.
    const Case cases[] = {{"0", "150", 0, 0xFFFFFF}, {"0", "30", 0xFFFFFF, 0xFFFFFF}, {"210", "255", 0, 0}};
    for (const Case& c : cases) {
        ModuleRunner module(modules::AutoThresholdCoreDefinition, "Auto_Threshold");
        module.set("method", 2);
        module.set("percent", "70");  // T = 201
        module.set("min_range", c.minRange);
        module.set("max_range", c.maxRange);
        Pixels image = grayRow({{40, 6}, {200, 4}});
        module.run(image, 10, 1);
        EXPECT_EQ(variableInt("AUTO_THRESHOLD"), 201);
        EXPECT_EQ(pixelAt(image, 10, 0, 0), c.at40) << c.minRange << ".." << c.maxRange;
        EXPECT_EQ(pixelAt(image, 10, 9, 0), c.at200) << c.minRange << ".." << c.maxRange;
    }
}

TEST(AutoThreshold, MeanLevelKeepsColorsForForeMasked) {
    ModuleRunner module(modules::AutoThresholdCoreDefinition, "Auto_Threshold");
    module.set("method", 1);
    module.set("result_type", 2);
    // (10 + 20 + 30) / 3 = 20, (200 + 100 + 60) / 3 = 120 and (0 + 0 + 3) / 3 = 1. Their mean is
    // (20 + 120 + 1) / 3 = 47, so only the middle pixel keeps its colour.
    Pixels image = {10, 20, 30, 200, 100, 60, 0, 0, 3};  // greys 20, 120, 1: mean 47
    module.run(image, 3, 1);
    EXPECT_EQ(variableInt("AUTO_THRESHOLD"), 47);
    EXPECT_EQ(image, (Pixels{0, 0, 0, 200, 100, 60, 0, 0, 0}));
}

TEST(AutoThreshold, TinyImagesStayInside) {
    // Every method code from 0 to 10 runs on single rows, single columns, 2 x 2 and 3 x 3 images.
    // Each must return 1 and publish a level between -255 and 512.
    for (int method = 0; method <= 10; ++method) {
        for (auto [width, height] : {std::pair{1, 1}, {1, 4}, {4, 1}, {2, 2}, {3, 3}}) {
            ModuleRunner module(modules::AutoThresholdCoreDefinition, "Auto_Threshold");
            module.set("method", method);
            // Every pixel is (90, 120, 150), so the image holds a single grey value.
            Pixels image = filledImage(width, height, 90, 120, 150);
            EXPECT_EQ(module.run(image, width, height), 1);
            const int t = variableInt("AUTO_THRESHOLD");
            EXPECT_TRUE(t >= -255 && t <= 512) << method;
        }
    }
}

}  // namespace
}  // namespace oc::testing
