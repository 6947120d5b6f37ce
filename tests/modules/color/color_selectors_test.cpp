// RGB_Filter and Color_Filter: the colour measures, scaling, hysteresis, result types, lighting
// normalisation and out-of-range list values.
#include <string>
#include <vector>

#include "modules/blob/module_runner.h"

namespace oc::testing {
namespace {

// Packs bytes 0, 1, 2 the way pixelAt reports them.
constexpr std::uint32_t rgb(unsigned b0, unsigned b1, unsigned b2) { return b0 << 16 | b1 << 8 | b2; }

std::vector<std::uint32_t> rowOf(const Pixels& image, int width, int y = 0) {
    std::vector<std::uint32_t> row;
    for (int x = 0; x < width; ++x) row.push_back(pixelAt(image, width, x, y));
    return row;
}

Pixels rowImage(const std::vector<std::uint32_t>& pixels) {
    Pixels image;
    for (const std::uint32_t p : pixels) {
        image.push_back(static_cast<unsigned char>(p >> 16));
        image.push_back(static_cast<unsigned char>(p >> 8));
        image.push_back(static_cast<unsigned char>(p));
    }
    return image;
}

class RgbFilterTest : public ::testing::Test {
protected:
    std::vector<std::uint32_t> run(const std::vector<std::uint32_t>& pixels, int channel, const char* minValue,
                                   const char* hueValue, int resultType = 0) {
        filter.set("channel", channel);
        filter.set("min_value", minValue);
        filter.set("hue_value", hueValue);
        filter.set("result_type", resultType);
        Pixels image = rowImage(pixels);
        EXPECT_EQ(filter.run(image, static_cast<int>(pixels.size()), 1), 1);
        return rowOf(image, static_cast<int>(pixels.size()));
    }

    ModuleRunner filter{modules::RGBFilterCoreDefinition, "RGB_Filter"};
};

// Byte 2 is red, byte 0 blue. Red of (B 50, G 50, R 200): (400 - 100) x 255 / 400 = 191;
// of (150, 150, 200): 63; of (0, 0, 101): 255; R 100 does not exceed min_value 100.
TEST_F(RgbFilterTest, EachColourMeasureIsScaledByItsStrongestPixel) {
    struct Case {
        const char* name;
        int channel;
        const char* minValue;
        std::vector<std::uint32_t> input, expected;
    };
    const Case cases[] = {
        {"red", 1, "100",
         {rgb(50, 50, 200), rgb(150, 150, 200), rgb(0, 0, 100), rgb(0, 0, 101), rgb(255, 255, 255)},
         {rgb(0, 0, 191), rgb(0, 0, 63), 0, rgb(0, 0, 255), 0}},
        {"red scaled to its largest", 1, "100", {rgb(50, 50, 200), rgb(150, 150, 200)}, {rgb(0, 0, 255), rgb(0, 0, 84)}},
        {"green", 2, "100", {rgb(50, 200, 50), rgb(50, 50, 200)}, {rgb(0, 255, 0), 0}},
        {"blue", 4, "100", {rgb(200, 150, 150), rgb(200, 50, 50)}, {rgb(84, 0, 0), rgb(255, 0, 0)}},
        // Cyan of (B 100, G 200, R 0): (200 - 0) x 255 / 300 = 170; of (200, 200, 0): 255.
        {"cyan", 16, "50", {rgb(100, 200, 0), rgb(200, 200, 0), rgb(0, 0, 255)}, {rgb(170, 170, 0), rgb(255, 255, 0), 0}},
        {"magenta", 32, "50", {rgb(200, 0, 200), rgb(200, 200, 0)}, {rgb(255, 0, 255), 0}},
        {"yellow", 64, "50", {rgb(0, 200, 200), rgb(0, 0, 200)}, {rgb(0, 255, 255), 0}},
        // Intensity: the mean, 150 and 120, scaled by 150; 90 does not exceed min_value 100.
        {"intensity", 8, "100", {rgb(150, 150, 150), rgb(60, 100, 200), rgb(90, 90, 90)},
         {rgb(255, 255, 255), rgb(204, 204, 204), 0}},
        // Gray: 255 - (200 - 100) x 255 / 200 = 128 beside a pure grey 255.
        {"gray", 256, "100", {rgb(200, 200, 200), rgb(100, 100, 200), rgb(100, 0, 0)}, {rgb(255, 255, 255), rgb(128, 128, 128), 0}},
        // Color: saturation 127, 127 and 255 (the scale); each pixel's colour with its largest byte at s.
        {"color", 128, "0", {rgb(100, 100, 200), rgb(50, 100, 100), rgb(0, 60, 120)},
         {rgb(63, 63, 127), rgb(63, 127, 127), rgb(0, 127, 255)}},
        // Several colours: each byte keeps the larger value; the red pixel's greyness is 255 - 191 = 64.
        {"red and gray", 1 | 256, "100", {rgb(50, 50, 200), rgb(200, 200, 200)}, {rgb(64, 64, 255), rgb(255, 255, 255)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.input, c.channel, c.minValue, "50"), c.expected);
    }
}

TEST_F(RgbFilterTest, ResultTypesPresentTheScaledSelection) {
    // Red 191 (scale), red 63 -> 84, and an unselected greenish pixel.
    const std::vector<std::uint32_t> input = {rgb(50, 50, 200), rgb(10, 200, 30), rgb(150, 150, 200)};
    const std::uint32_t white = 0xFFFFFF;
    const std::vector<std::vector<std::uint32_t>> expected = {
        {rgb(0, 0, 255), 0, rgb(0, 0, 84)},                   // Color Scale
        {rgb(0, 0, 255), 0, rgb(0, 0, 255)},                  // Color Mask
        {white, 0, white},                                    // White Mask
        {white, 0, rgb(84, 84, 84)},                          // Grayscale
        {0, white, 0},                                        // Black Mask
        {rgb(50, 50, 200), 0, rgb(150, 150, 200)},            // Fore Masked
        {0, rgb(10, 200, 30), 0},                             // Back Masked
    };
    for (int type = 0; type < 7; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(run(input, 1, "100", "50", type), expected[type]);
    }
}

TEST_F(RgbFilterTest, ColorMaskKeepsFullPixelsOnlyWhenColorIsChosen) {
    const std::vector<std::uint32_t> input = {rgb(100, 100, 200), rgb(0, 60, 120)};
    const std::uint32_t white = 0xFFFFFF;
    EXPECT_EQ(run(input, 128, "0", "0", 1), (std::vector<std::uint32_t>{white, rgb(0, 127, 255)}));
    // Red alone: (0, 60, 120) has redness (240 - 60) x 255 / 240 = 191, the scale; every non-zero byte is 255.
    EXPECT_EQ(run(input, 1, "0", "0", 1), (std::vector<std::uint32_t>{rgb(0, 0, 255), rgb(0, 0, 255)}));
}

// Strong red (redness 191), weak red (63) with hue_value 100 and hysteresis 50 (weak above 50); the
// frame's reddest pixel (255) neither takes part nor sets the scale.
TEST_F(RgbFilterTest, HysteresisJoinsWeakPixelsToStrongOnesInsideTheFrame) {
    const int width = 6, height = 4;
    Pixels image(static_cast<std::size_t>(width) * height * 3, 0);
    setPixel(image, width, 1, 1, 50, 50, 200);    // strong
    setPixel(image, width, 2, 1, 150, 150, 200);  // weak, beside the strong pixel
    setPixel(image, width, 2, 2, 150, 150, 200);  // weak, below the weak one
    setPixel(image, width, 4, 1, 150, 150, 200);  // weak, touching only the frame
    setPixel(image, width, 5, 1, 0, 0, 200);      // frame, redness 255
    const Pixels input = image;
    filter.set("channel", 1);
    filter.set("hue_value", "100");
    filter.set("hysteresis", "50");
    EXPECT_EQ(filter.run(image, width, height), 1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t expected = 0;
            if (x == 1 && y == 1) expected = rgb(0, 0, 255);
            if ((x == 2 && y == 1) || (x == 2 && y == 2)) expected = rgb(0, 0, 84);
            EXPECT_EQ(pixelAt(image, width, x, y), expected) << x << "," << y;
        }
    }
    // Without hysteresis only pixels above hue_value count, and the frame takes part.
    image = input;
    filter.set("hysteresis", "0");
    filter.run(image, width, height);
    EXPECT_EQ(pixelAt(image, width, 1, 1), rgb(0, 0, 191));
    EXPECT_EQ(pixelAt(image, width, 5, 1), rgb(0, 0, 255));
    EXPECT_EQ(pixelAt(image, width, 2, 1), 0u);
}

TEST_F(RgbFilterTest, BadSettingsLeaveTheImageUnchangedOrReadAsNumbers) {
    const Pixels input = rowImage({rgb(50, 50, 200), rgb(10, 200, 30)});
    struct ListCase {
        int channel, resultType;
    };
    for (const ListCase c : {ListCase{0, 0}, {-1, 0}, {512, 0}, {1024, 2}, {1, -1}, {1, 7}, {1, 1000000}}) {
        SCOPED_TRACE(std::to_string(c.channel) + " " + std::to_string(c.resultType));
        filter.set("channel", c.channel);
        filter.set("result_type", c.resultType);
        Pixels image = input;
        EXPECT_EQ(filter.run(image, 2, 1), 1);
        EXPECT_EQ(image, input);
    }
    // Texts: "abc" and "" read 0, "300" is clamped to 255 (nothing exceeds it).
    EXPECT_EQ(run({rgb(50, 50, 200), rgb(10, 200, 30)}, 1, "abc", ""), (std::vector<std::uint32_t>{rgb(0, 0, 255), 0}));
    EXPECT_EQ(run({rgb(50, 50, 200)}, 1, "300", "0"), (std::vector<std::uint32_t>{0}));
    // With hysteresis, images of width or height 2 or less stay black; 1x1 to 6x6 stay inside.
    filter.set("result_type", 0);
    filter.set("min_value", "100");
    filter.set("hysteresis", "300");
    for (int width = 1; width <= 6; ++width) {
        for (int height = 1; height <= 6; ++height) {
            Pixels image = filledImage(width, height, 50, 50, 200);
            EXPECT_EQ(filter.run(image, width, height), 1);
            const bool small = width <= 2 || height <= 2;
            EXPECT_EQ(pixelAt(image, width, width / 2, height / 2), small ? 0u : rgb(0, 0, 255));
        }
    }
}

class ColorFilterTest : public ::testing::Test {
protected:
    std::vector<std::uint32_t> run(const std::vector<std::uint32_t>& pixels, int resultType = 0) {
        filter.set("result_type", resultType);
        Pixels image = rowImage(pixels);
        EXPECT_EQ(filter.run(image, static_cast<int>(pixels.size()), 1), 1);
        return rowOf(image, static_cast<int>(pixels.size()));
    }

    ModuleRunner filter{modules::ColorFilterCoreDefinition, "Color_Filter"};
};

// Targets #C83232 (R 200, G 50, B 50) and #3232C8; pixels given as bytes B, G, R.
TEST_F(ColorFilterTest, KeepsPixelsNearATargetAndShowsThemByResultType) {
    filter.set("colors", " #C83232 ,bad,#3232c8,#12345");
    filter.set("min_intensity", "60");
    filter.set("min_color", "50");
    filter.set("match_distance", "80");
    // (50, 50, 200) exact red; (40, 40, 160) a darker red; (200, 50, 50)
    // exact blue; (50, 200, 50) green, far; (100, 100, 100) grey (no colour); (20, 20, 120) too dark.
    const std::vector<std::uint32_t> input = {rgb(50, 50, 200), rgb(40, 40, 160), rgb(200, 50, 50),
                                              rgb(50, 200, 50), rgb(100, 100, 100), rgb(20, 20, 120)};
    const std::uint32_t white = 0xFFFFFF;
    // (40, 40, 160) vs (50, 50, 200): d = (-10, -10, -40), mean -20, colour part sqrt(100+100+400)=24.49;
    // closeness 255 - floor(255 x 24.49 / 81) = 178; red 200 x 178 / 255 = 139, 50 -> 34.
    EXPECT_EQ(run(input, 0), (std::vector<std::uint32_t>{rgb(50, 50, 200), rgb(34, 34, 139), rgb(200, 50, 50), 0, 0, 0}));
    EXPECT_EQ(run(input, 1), (std::vector<std::uint32_t>{rgb(50, 50, 200), rgb(50, 50, 200), rgb(200, 50, 50), 0, 0, 0}));
    EXPECT_EQ(run(input, 2), (std::vector<std::uint32_t>{white, white, white, 0, 0, 0}));
    EXPECT_EQ(run(input, 3), (std::vector<std::uint32_t>{white, rgb(178, 178, 178), white, 0, 0, 0}));
    EXPECT_EQ(run(input, 4), (std::vector<std::uint32_t>{0, 0, 0, white, white, white}));
    EXPECT_EQ(run(input, 5), (std::vector<std::uint32_t>{input[0], input[1], input[2], 0, 0, 0}));
    EXPECT_EQ(run(input, 6), (std::vector<std::uint32_t>{0, 0, 0, input[3], input[4], input[5]}));
    // Bias 0: the full RGB distance sqrt(100 + 100 + 1600) = 42.4 still within 80, at 40 not.
    filter.set("color_bias", "0");
    filter.set("match_distance", "40");
    EXPECT_EQ(run(input, 2)[1], 0u);
    filter.set("match_distance", "43");
    EXPECT_EQ(run(input, 2)[1], white);
}

// Target #FF0000 lit to a mean of 128 is (R 384, 0, 0); pixel (B 60, G 60, R 150), mean 90, is lit to
// (85, 85, 213). Kept wide they are far apart; wrapped into a byte the target would be (R 128), whose
// colour part equals the pixel's.
TEST_F(ColorFilterTest, LightingNormalisationKeepsValuesAbove255) {
    filter.set("colors", "#FF0000");
    filter.set("min_intensity", "0");
    filter.set("min_color", "0");
    filter.set("match_distance", "20");
    filter.set("adjust_lighting", 1);
    // (10, 10, 150) is lit to (22, 22, 342), 52 from the target.
    const std::vector<std::uint32_t> input = {rgb(60, 60, 150), rgb(0, 0, 255), rgb(10, 10, 150)};
    EXPECT_EQ(run(input, 2), (std::vector<std::uint32_t>{0, 0xFFFFFF, 0}));
    filter.set("match_distance", "120");
    EXPECT_EQ(run(input, 2), (std::vector<std::uint32_t>{0, 0xFFFFFF, 0xFFFFFF}));
}

TEST_F(ColorFilterTest, BadSettingsKeepNothingOrLeaveTheImageUnchanged) {
    const Pixels input = rowImage({rgb(50, 50, 200), rgb(10, 200, 30)});
    filter.set("colors", "#C83232");
    for (const int type : {-1, 7, 100000}) {
        Pixels image = input;
        filter.set("result_type", type);
        EXPECT_EQ(filter.run(image, 2, 1), 1);
        EXPECT_EQ(image, input) << type;
    }
    for (const char* colors : {"", "C83232", "#C8323", "#C8323Z", ",,,", "#C83232#"}) {
        filter.set("colors", colors);
        EXPECT_EQ(run({rgb(50, 50, 200)}, 2), (std::vector<std::uint32_t>{0})) << colors;
    }
    filter.set("colors", "#C83232");
    filter.set("match_distance", "-5");
    EXPECT_EQ(run({rgb(50, 50, 200)}, 2), (std::vector<std::uint32_t>{0}));
    filter.set("match_distance", "abc");  // reads 0: only the exact colour
    EXPECT_EQ(run({rgb(50, 50, 200), rgb(50, 50, 201)}, 2), (std::vector<std::uint32_t>{0xFFFFFF, 0}));
}

}  // namespace
}  // namespace oc::testing
