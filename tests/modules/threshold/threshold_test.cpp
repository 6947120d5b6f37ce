// Threshold: intensity in sum units, saturation, parameter texts, result types and hysteresis.
#include <algorithm>
#include <random>

#include "modules/blob/labeling.h"
#include "modules/blob/module_runner.h"
#include "modules/fast_and_plain.h"

namespace oc::testing {
namespace {

// White as a colorKey value; black is compared as 0.
constexpr std::uint32_t kWhite = 0xFFFFFF;

class ThresholdTest : public ::testing::Test {
protected:
    // Each test gets its own runner, so one test's settings never reach another.
    ModuleRunner threshold{modules::ThresholdCoreDefinition, "Threshold"};
};

// Pixels (bytes 0, 1, 2): (100,101,101) sum 302, (101,101,101) sum 303, (10,50,30) saturation 40,
// (0,0,0), (255,255,255).
Pixels bandFixture() {
    return {100, 101, 101, 101, 101, 101, 10, 50, 30, 0, 0, 0, 255, 255, 255};
}

TEST_F(ThresholdTest, BandIsCompared_InSumUnitsOrAsSaturation) {
    // Lets a start text name this variable or use it in an expression. Its 101 becomes 303 in sum
    // units.
    variableStore().putInt("THRESHOLD_LOW", 101);
    struct Case {
        const char* start;
        const char* end;
        int channel;
        std::vector<bool> white;
    };
    // Channel 0 compares the byte sum with start and end times 3. So 101..255 is 303..765: the
    // pixel summing to 302 misses, while 303 and white hit, and 0..30 ends at sum 90. Channel 1
    // compares saturation, max minus min, unscaled: 40 matches only (10, 50, 30), and 0 matches
    // the three grey pixels.
    const Case cases[] = {
        {"101", "255", 0, {false, true, false, false, true}},
        {"100", "50", 0, {false, false, false, false, false}},  // empty band
        {"0", "30", 0, {false, false, true, true, false}},
        {"40", "40", 1, {false, false, true, false, false}},
        {"0", "0", 1, {false, true, false, true, true}},
        {"THRESHOLD_LOW", "", 0, {false, false, false, false, false}},  // empty end reads 0
        {"[THRESHOLD_LOW]", "300", 0, {false, true, false, false, true}},  // end clamped to 255
        {"[100+1]", "255", 0, {false, true, false, false, true}},
        {"NO_SUCH_VARIABLE", "-4", 0, {false, false, false, true, false}},  // both read 0
        {"abc", "255", 0, {true, true, true, true, true}},
    };
    // An unreadable start such as "abc" acts as 0, so the band 0..255 holds every pixel. "[100+1]"
    // evaluates to 101.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + ".." + c.end + " channel " + std::to_string(c.channel));
        threshold.set("start", c.start);
        threshold.set("end", c.end);
        threshold.set("channel", c.channel);
        // A new copy per case, since the run overwrites the image with its mask.
        Pixels image = bandFixture();
        EXPECT_EQ(threshold.run(image, 5, 1), 1);
        for (int x = 0; x < 5; ++x) EXPECT_EQ(pixelAt(image, 5, x, 0), c.white[x] ? kWhite : 0u) << x;
    }
}

class ThresholdOnBothPaths : public OnFastAndPlainPaths {
protected:
    ModuleRunner threshold{modules::ThresholdCoreDefinition, "Threshold"};
};
// Each TEST_P runs once with false and once with true, and pathName names each instance.
INSTANTIATE_TEST_SUITE_P(Paths, ThresholdOnBothPaths, ::testing::Bool(), pathName);

// Images long enough for the 16-pixel path, with lengths that leave a remainder for the plain one,
// in every result type.
TEST_P(ThresholdOnBothPaths, EveryPixelOfRandomImagesFollowsTheBand) {
    std::mt19937 random(9);
    struct Case {
        int width, height, start, end, channel;
    };
    // Pixel counts come both with and without a remainder of 16: 37 x 9 = 333 = 20 x 16 + 13,
    // while 16 x 1 = 16. The band 90..30 is empty.
    const Case cases[] = {{37, 9, 90, 160, 0}, {64, 3, 0, 255, 0}, {17, 17, 128, 128, 0}, {5, 40, 20, 90, 1},
                          {33, 7, 0, 0, 1},    {50, 5, 200, 255, 1}, {16, 1, 60, 200, 0}, {21, 4, 90, 30, 1}};
    for (const Case& c : cases) {
        Pixels input(static_cast<std::size_t>(c.width) * c.height * 3);
        // About a quarter of the bytes are forced to 0, so black pixels and low sums occur often.
        for (unsigned char& b : input) b = static_cast<unsigned char>(random() % 4 == 0 ? 0 : random());
        threshold.set("start", std::to_string(c.start).c_str());
        threshold.set("end", std::to_string(c.end).c_str());
        threshold.set("channel", c.channel);
        for (int type = 0; type < 4; ++type) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " channel " +
                         std::to_string(c.channel) + " type " + std::to_string(type));
            threshold.set("result_type", type);
            Pixels image = input;
            threshold.run(image, c.width, c.height);
            for (std::size_t i = 0; i < input.size(); i += 3) {
                const unsigned char* p = &input[i];
                // Saturation is max minus min of the three bytes; otherwise the value is their
                // sum.
                const int value = c.channel == 1 ? std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]})
                                                 : p[0] + p[1] + p[2];
                const int scale = c.channel == 1 ? 1 : 3;
                // start and end are in 0..255 units, scaled by 3 for sums, and both ends are
                // inclusive.
                const bool fore = value >= c.start * scale && value <= c.end * scale;
                const std::uint32_t color = blob::colorKey(p);
                const std::uint32_t expected[] = {fore ? kWhite : 0u, fore ? 0u : kWhite, fore ? color : 0u,
                                                  fore ? 0u : color};
                ASSERT_EQ(blob::colorKey(&image[i]), expected[type]) << "pixel " << i / 3;
            }
        }
    }
}

TEST_F(ThresholdTest, ResultTypesPresentTheMask) {
    threshold.set("start", "101");
    const Pixels input = bandFixture();
    struct Case {
        int type;
        std::vector<std::uint32_t> pixels;
    };
    // Start 101 with the default end makes pixels 1 and 4 foreground. Type 1 inverts the mask.
    // Type 2 keeps foreground colours, with 0x656565 being (101, 101, 101). Type 3 keeps
    // background colours: (100, 101, 101) is 0x646565 and (10, 50, 30) is 0x0A321E.
    const Case cases[] = {
        {1, {kWhite, 0, kWhite, kWhite, 0}},
        {2, {0, 0x656565, 0, 0, kWhite}},
        {3, {0x646565, 0, 0x0A321E, 0, 0}},
    };
    for (const Case& c : cases) {
        threshold.set("result_type", c.type);
        Pixels image = input;
        threshold.run(image, 5, 1);
        for (int x = 0; x < 5; ++x) EXPECT_EQ(pixelAt(image, 5, x, 0), c.pixels[x]) << "type " << c.type << " x " << x;
    }
}

// S strong (200), W weak (150), '.' rejected (50); start 180, end 255, hysteresis 40.
Pixels hysteresisFixture(const std::vector<std::string>& rows) {
    std::vector<std::string> mapped = rows;
    for (std::string& row : mapped)
        for (char& c : row) c = c == 'S' ? static_cast<char>(200) : c == 'W' ? static_cast<char>(150) : '2';
    return picture(mapped);
}

TEST_F(ThresholdTest, HysteresisKeepsWeakPixelsLinkedToStrongOnes) {
    // Strong pixels lie in 180..255. Weak pixels at 150 are at least 180 - 40 = 140 and are kept
    // only when linked to a strong one.
    threshold.set("start", "180");
    threshold.set("hysteresis", "40");
    struct Case {
        std::vector<std::string> input, expected;
    };
    const Case cases[] = {
        // A weak pixel before a strong one is linked only through a later weak pixel that sees both.
        {{".........", ".SW.WS.W.", ".........", "........."},
         {".........", ".##..#...", ".........", "........."}},
        {{".........", ".SW.WS.W.", "....W....", "........."},
         {".........", ".##.##...", "....#....", "........."}},
        // A U of weak pixels whose arms meet below, one arm touching a strong pixel.
        {{"........", ".W..WS..", ".W..W...", ".WWWW...", "........"},
         {"........", ".#..##..", ".#..#...", ".####...", "........"}},
    };
    for (const Case& c : cases) {
        Pixels image = hysteresisFixture(c.input);
        // Width and height come from the row strings.
        const int width = static_cast<int>(c.input[0].size()), height = static_cast<int>(c.input.size());
        threshold.run(image, width, height);
        EXPECT_EQ(image, picture(c.expected)) << c.input[1];
    }
}

TEST_F(ThresholdTest, HysteresisFrameCountsAsStrongFromZero) {
    threshold.set("start", "0");
    threshold.set("end", "50");
    threshold.set("hysteresis", "10");
    // Every pixel sums to 300, outside the 0..50 band. Yet the one-pixel frame comes out white and
    // the interior black.
    Pixels image = filledImage(4, 4, 100, 100, 100);
    threshold.run(image, 4, 4);
    EXPECT_EQ(image, picture({"####", "#..#", "#..#", "####"}));
}

TEST_F(ThresholdTest, HysteresisLeavesTinyImagesUnchanged) {
    threshold.set("hysteresis", "5");
    threshold.set("start", "0");
    // Images narrower or shorter than 3 pixels come back unchanged, with result 1.
    for (auto [width, height] : {std::pair{1, 1}, {1, 5}, {5, 2}, {2, 2}}) {
        const Pixels input = filledImage(width, height, 10, 20, 30);
        Pixels image = input;
        EXPECT_EQ(threshold.run(image, width, height), 1);
        EXPECT_EQ(image, input);
    }
    // At 3 x 3 the pass does change the image. With start 0 and the default end, every pixel, each
    // summing to 60, turns white.
    Pixels image = filledImage(3, 3, 10, 20, 30);
    threshold.run(image, 3, 3);
    EXPECT_EQ(image, filledImage(3, 3, 255, 255, 255));
}

}  // namespace
}  // namespace oc::testing
