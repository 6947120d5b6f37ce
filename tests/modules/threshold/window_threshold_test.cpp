// Adaptive_Threshold and Population_Threshold (moving windows) and Color_Threshold (a colour box).
#include <random>

#include "modules/blob/module_runner.h"

namespace oc::testing {
namespace {

// Value pixelAt is expected to give for an active (white) output pixel; an inactive one is
// expected as 0.
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Repeats each level on all three bytes of a pixel, so every channel and the channel average equal
// the level: {10, 100} gives 10,10,10,100,100,100.
Pixels grayImage(const std::vector<int>& levels) {
    Pixels image;
    for (int v : levels) image.insert(image.end(), 3, static_cast<unsigned char>(v));
    return image;
}

TEST(AdaptiveThreshold, CenterAboveItsCutWindowMean) {
    // filter_size 3 on a 3 x 3 image is lowered to 2: the window is the pixel and the ones before it.
    const Pixels input = grayImage({10, 10, 10, 10, 100, 10, 10, 10, 10});
    // settings are applied in order as key/value text; white lists the expected result per pixel
    // in row-major order.
    struct Case {
        std::vector<std::pair<const char*, const char*>> settings;
        std::vector<bool> white;
    };
    // The default case keeps only the centre: its window (0,0),(1,0),(0,1),(1,1) has mean
    // (10+10+10+100)/4 = 32 and 100 > 32. max_threshold 5 turns every pixel white whatever the
    // mean, because any value above the maximum is active. min_threshold 101 is above every value,
    // so nothing is kept. An offset of -100 needs a value above mean + 100, which no pixel
    // reaches.
    const Case cases[] = {
        {{}, {0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {{{"max_threshold", "5"}}, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {{{"min_threshold", "101"}}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{{"mean_offset", "1"}}, {1, 1, 1, 1, 1, 0, 1, 0, 0}},  // 10 > 10 - 1, but not > 32 - 1
        {{{"mean_offset", "-100"}}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    // Each case builds its own module, so settings from an earlier case cannot carry over.
    for (const Case& c : cases) {
        ModuleRunner module(modules::AdaptiveThresholdCoreDefinition, "Adaptive_Threshold");
        for (auto [key, value] : c.settings) module.set(key, value);
        Pixels image = input;
        module.run(image, 3, 3);
        // i % 3 is x and i / 3 is y, matching the row-major order of white.
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(pixelAt(image, 3, i % 3, i / 3), c.white[i] ? kWhite : 0u) << c.settings.size() << " " << i;
    }
}

// The window mean straight from the pixels, for comparison with the integral images.
bool activeByDefinition(const Pixels& values, int width, int height, int x, int y, int channel, int n, int offset,
                        int minimum, int maximum) {
    std::int64_t sum = 0;
    int pixels = 0;
    // The window spans n / 2 pixels before and n - n / 2 - 1 after: n = 4 covers x - 2 .. x + 1.
    // Positions outside the image are skipped, and the mean is taken over only the pixels inside.
    for (int wy = y - n / 2; wy <= y + n - n / 2 - 1; ++wy) {
        for (int wx = x - n / 2; wx <= x + n - n / 2 - 1; ++wx) {
            if (wx < 0 || wy < 0 || wx >= width || wy >= height) continue;
            sum += values[(static_cast<std::size_t>(wy) * width + wx) * 3 + channel];
            ++pixels;
        }
    }
    const int v = values[(static_cast<std::size_t>(y) * width + x) * 3 + channel];
    // A value above maximum is active whatever the mean. Otherwise it needs v >= minimum and v
    // above the truncated mean minus offset, so a positive offset lowers the bar.
    return v > maximum || (v >= minimum && v > static_cast<int>(sum / pixels) - offset);
}

TEST(AdaptiveThreshold, MatchesWindowMeansOnRandomImages) {
    std::mt19937 random(3);
    struct Case {
        int width, height, filterSize, channelType, offset, minimum, maximum;
    };
    // Filter size 1 is raised to 2 and 500 is cut to 100, then to the image. For 1 x 9 the width
    // cut gives 0, raised to 1, so the window is the pixel alone: v > v - 2 holds for every pixel.
    // For 2 x 2 the height cut gives 1: v > v - 0 never holds, so every pixel stays black.
    const Case cases[] = {{17, 11, 1, 1, 0, 0, 255},  {23, 19, 5, 0, 3, 0, 255},   {30, 8, 500, 2, -4, 20, 230},
                          {12, 12, 4, 1, 0, 50, 200}, {1, 9, 3, 1, 2, 0, 255},     {2, 2, 3, 0, 0, 0, 255},
                          {120, 110, 500, 1, 5, 0, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " size " + std::to_string(c.filterSize));
        Pixels image(static_cast<std::size_t>(c.width) * c.height * 3);
        for (unsigned char& b : image) b = static_cast<unsigned char>(random());
        Pixels values = image;
        // With channel_type 1 the reference green byte becomes the truncated three-byte average
        // and only channel 1 is checked. With 0 each channel is checked and any one suffices. With
        // 2 the raw green byte is checked.
        if (c.channelType == 1)
            for (std::size_t i = 0; i < values.size(); i += 3) values[i + 1] = (image[i] + image[i + 1] + image[i + 2]) / 3;
        // Expected window size: clamp to 2..100, then keep it below each image side minus 1, never
        // under 1. For 30 x 8 with 500: 100, then 7.
        int n = std::clamp(c.filterSize, 2, 100);
        if (n >= c.height - 1) n = c.height - 1;
        if (n >= c.width - 1) n = c.width - 1;
        n = std::max(n, 1);
        ModuleRunner module(modules::AdaptiveThresholdCoreDefinition, "Adaptive_Threshold");
        module.set("filter_size", std::to_string(c.filterSize).c_str());
        module.set("channel_type", c.channelType);
        module.set("mean_offset", std::to_string(c.offset).c_str());
        module.set("min_threshold", std::to_string(c.minimum).c_str());
        module.set("max_threshold", std::to_string(c.maximum).c_str());
        // run overwrites image in place; values keeps the input for the reference check.
        module.run(image, c.width, c.height);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                bool active = false;
                for (int channel : c.channelType == 0 ? std::vector<int>{0, 1, 2} : std::vector<int>{1})
                    active = active || activeByDefinition(values, c.width, c.height, x, y, channel, n, c.offset,
                                                          c.minimum, c.maximum);
                // ASSERT stops at the first mismatching pixel instead of reporting every one.
                ASSERT_EQ(pixelAt(image, c.width, x, y), active ? kWhite : 0u) << x << "," << y;
            }
        }
    }
}

TEST(ColorThreshold, KeepsPixelsInsideTheColorBox) {
    const Pixels input = {10, 20, 30, 10, 20, 31, 200, 100, 50, 0, 0, 0};
    ModuleRunner keepAll(modules::ColorThresholdCoreDefinition, "Color_Threshold");
    Pixels image = input;
    keepAll.run(image, 4, 1);
    EXPECT_EQ(image, (Pixels{10, 20, 30, 10, 20, 31, 200, 100, 50, 0, 0, 0}));  // Fore Masked, all bands full

    ModuleRunner box(modules::ColorThresholdCoreDefinition, "Color_Threshold");
    // The expected images show the bytes in blue, green, red order. Only the first pixel, whose
    // third byte is 30, fits red 30..30; blue_start is given in bracket form, and the first
    // pixel's blue byte 10 must still pass it.
    box.set("red_start", "30");
    box.set("red_end", "30");
    box.set("green_end", "20");
    box.set("blue_start", "[5*2]");
    // result_type 0 turns passing pixels white and all others black.
    box.set("result_type", 0);
    image = input;
    box.run(image, 4, 1);
    EXPECT_EQ(image, (Pixels{255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // result_type 3 blackens passing pixels and leaves the others with their colours.
    box.set("result_type", 3);
    image = input;
    box.run(image, 4, 1);
    EXPECT_EQ(image, (Pixels{0, 0, 0, 10, 20, 31, 200, 100, 50, 0, 0, 0}));
}

TEST(PopulationThreshold, CountsBrightPixelsInWholeWindows) {
    // 5 x 5 bright image (sum 423 > 3 x 140) with a dull pixel at (0, 0) and one at (4, 4).
    Pixels input = filledImage(5, 5, 141, 141, 141);
    setPixel(input, 5, 0, 0, 140, 140, 140);
    setPixel(input, 5, 4, 4, 140, 140, 141);  // 421: bright
    struct Case {
        int population;
        const char* window;
        std::vector<std::string> expected;
    };
    // A pixel whose whole window does not fit stays black. With population 19 a single dull pixel
    // in the window makes it black, as at (1,1) whose 3 x 3 window holds (0,0); with 5 it does
    // not. Window 4 fits only for x and y in 2..3, and (2,2) still reaches (0,0).
    const Case cases[] = {
        {19, "3", {".....", "..##.", ".###.", ".###.", "....."}},  // the whole window must count
        {5, "3", {".....", ".###.", ".###.", ".###.", "....."}},
        {19, "4", {".....", ".....", "...#.", "..##.", "....."}},  // 2 before, 1 after
        {19, "1", {".####", "#####", "#####", "#####", "#####"}},
        {19, "7", {".....", ".....", ".....", ".....", "....."}},  // no window fits
    };
    for (const Case& c : cases) {
        ModuleRunner module(modules::PopulationThresholdCoreDefinition, "Population_Threshold");
        // The population is set as a number and the window size as text.
        module.set("population_threshold", c.population);
        module.set("window_size", c.window);
        Pixels image = input;
        module.run(image, 5, 5);
        EXPECT_EQ(image, picture(c.expected)) << c.population << " window " << c.window;
    }
}

}  // namespace
}  // namespace oc::testing
