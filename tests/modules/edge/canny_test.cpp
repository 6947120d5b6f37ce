// Canny: exact pictures on small fixtures, the blur its theta gives, suppression and hysteresis held
// to a plain version of the rule, long chains of weak pixels, a failed allocation and bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/edge/edge_map_reference.h"
#include "platform/memory.h"
#include "vars/variable_store.h"

namespace oc::testing {
namespace {

class CannyTest : public ::testing::Test {
protected:
    void TearDown() override {
        setAllocationCeilingForTesting(0);
        deleteVariable("SYSTEM_ERROR");
    }

    Pixels canny(Pixels image, int width, int height, const char* low, const char* high, const char* theta) {
        runner.set("low_threshold", low);
        runner.set("high_threshold", high);
        runner.set("theta", theta);
        EXPECT_EQ(runner.run(image, width, height), 1);
        return image;
    }

    ModuleRunner runner{modules::CannyCoreDefinition, "Canny"};
};

// The pictures of a result: '#' for white pixels, '.' for black ones.
TEST_F(CannyTest, Defaults) {
    EXPECT_EQ(runner.module().readText("low_threshold"), "0");
    EXPECT_EQ(runner.module().readText("high_threshold"), "30");
    EXPECT_EQ(runner.module().readText("theta"), "1.0");
}

// A step of 0 and 255 between columns 7 and 8 (or between rows 7 and 8 when `across` is false),
// bright on the far side or on the near one.
Pixels stepImage(int width, int height, bool across, bool brightFar) {
    Pixels image(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char v = ((across ? x : y) >= 8) == brightFar ? 255 : 0;
            setPixel(image, width, x, y, v, v, v);
        }
    return image;
}

// The picture of a straight line at column (or row) `at` over the interior, black frame.
std::vector<std::string> linePicture(int width, int height, bool across, int at) {
    std::vector<std::string> rows(height, std::string(width, '.'));
    for (int y = 1; y < height - 1; ++y)
        for (int x = 1; x < width - 1; ++x)
            if ((across ? x : y) == at) rows[y][x] = '#';
    return rows;
}

// The two pixels either side of a blurred step have the same magnitude; the suppression keeps the
// one whose first side (along gx, gy: towards the dark side) is not larger and whose second side is
// smaller, which is the bright one. With both sides strict the line would be two pixels wide, with
// both non-strict it would vanish. Without blur, then with the defaults on images no more than 6
// pixels along the step, where no window of the blur's second pass is whole, so every pixel of
// it is renormalised.
TEST_F(CannyTest, CleanStepGivesOnePixelWideLineOnTheBrightSide) {
    struct Case {
        const char* theta;
        int width, height;
        bool across;
    };
    for (const Case& c : {Case{"0", 16, 12, true}, Case{"0", 12, 16, false}, Case{"1.0", 16, 6, true},
                          Case{"1.0", 6, 16, false}}) {
        for (const bool brightFar : {true, false}) {
            SCOPED_TRACE(std::string(c.theta) + (c.across ? " across " : " down ") + (brightFar ? "far" : "near"));
            const Pixels result = canny(stepImage(c.width, c.height, c.across, brightFar), c.width, c.height, "0", "30",
                                        c.theta);
            EXPECT_EQ(whitePixels(result, c.width, c.height), linePicture(c.width, c.height, c.across, brightFar ? 8 : 7));
        }
    }
}

// Where the blur's columns pass from the renormalised border rows to the interior (shifted by 10
// without renormalising, so one level darker), the magnitudes differ by one between rows and tip
// the suppression of the tied pair: on rows 2 and 9 the dark twin survives too, touching the line.
TEST_F(CannyTest, StepWhereTheBlurStopsRenormalising) {
    Pixels result = stepImage(16, 12, true, true);
    ASSERT_EQ(runner.run(result, 16, 12), 1);
    std::vector<std::string> expected = linePicture(16, 12, true, 8);
    expected[2][7] = expected[9][7] = '#';
    EXPECT_EQ(whitePixels(result, 16, 12), expected);
}

// A vertical step of contrast 20 (gradient 20: 5^2 < 400 <= 30^2, weak) with one bright pixel beside
// it whose own edges are strong. With low 5 the whole step is traced from the bright pixel's edges;
// with low above high no pixel is weak and only the strong ones stay, as when low equals high.
TEST_F(CannyTest, LowAboveHighKeepsOnlyStrongPixels) {
    constexpr int kWidth = 12, kHeight = 14;
    Pixels image(kWidth * kHeight * 3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const unsigned char v = x < 6 ? 0 : 20;
            setPixel(image, kWidth, x, y, v, v, v);
        }
    setPixel(image, kWidth, 7, 6, 255, 255, 255);
    const auto picture = [&](const char* low, const char* high) {
        return whitePixels(canny(image, kWidth, kHeight, low, high, "0"), kWidth, kHeight);
    };
    const std::vector<std::string> strong = {
        "............", "............", "............", "............", "............", ".......#....",
        "......#.#...", ".......#....", "............", "............", "............", "............",
        "............", "............"};
    std::vector<std::string> traced = strong;
    for (int y = 1; y < kHeight - 1; ++y)
        if (y < 5 || y > 7) traced[y][6] = '#';
    EXPECT_EQ(picture("5", "30"), traced);
    EXPECT_EQ(picture("100", "30"), strong);
    EXPECT_EQ(picture("30", "30"), strong);
    // Weak pixels alone (no gradient here exceeds 255), without a strong one to start from, stay black.
    EXPECT_EQ(picture("5", "255"), std::vector<std::string>(kHeight, std::string(kWidth, '.')));
}

// Theta 0, a theta that is not a positive number, and one so small that the blur reaches no
// neighbour (below 0.2) leave the image unblurred.
TEST_F(CannyTest, ThetaWithoutBlur) {
    const Pixels image = blobPixels(30, 25, 11);
    const Pixels unblurred = referenceCanny(image, 30, 25, 0, 30);
    ASSERT_NE(unblurred, canny(image, 30, 25, "0", "30", "1"));
    for (const char* theta : {"0", "-1", "nan", "inf", "-inf", "", "abc", "0.19"}) {
        EXPECT_EQ(canny(image, 30, 25, "0", "30", theta), unblurred) << theta;
    }
}

// The module against the plain rule: blur of 2r + 1 taps (201 at most: theta 10 gives 51, a huge
// theta 201), gradients, suppression, classes and tracing, on images with real edges.
TEST_F(CannyTest, FollowsThePlainRule) {
    struct Case {
        const char* low;
        const char* high;
        const char* theta;
    };
    const Case cases[] = {{"0", "30", "1.0"}, {"10", "40", "0.5"}, {"20", "60", "2.2"}, {"0", "10", "10"},
                          {"5", "20", "1e30"}, {"50", "20", "0.8"}, {"0", "0", "0"}};
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const int width = 31 + static_cast<int>(seed) * 7, height = 23 + static_cast<int>(seed) * 5;
        const Pixels image = blobPixels(width, height, seed);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.low) + " " + c.high + " " + c.theta + " seed " + std::to_string(seed));
            const Pixels blurred = referenceCannyBlur(image, width, height, std::stod(c.theta));
            EXPECT_EQ(canny(image, width, height, c.low, c.high, c.theta),
                      referenceCanny(blurred, width, height, std::stol(c.low), std::stol(c.high)));
        }
    }
    const Pixels noise = randomPixels(40, 33, 9);
    EXPECT_EQ(canny(noise, 40, 33, "0", "30", "0"), referenceCanny(noise, 40, 33, 0, 30));
}

TEST_F(CannyTest, FollowsThePlainRuleOnThePhotograph) {
    const Photo photo = samplePhoto();
    ASSERT_GT(photo.width, 0);
    for (const char* theta : {"1.0", "0"}) {
        const Pixels blurred = referenceCannyBlur(photo.pixels, photo.width, photo.height, std::stod(theta));
        const Pixels expected = referenceCanny(blurred, photo.width, photo.height, 0, 30);
        EXPECT_EQ(canny(photo.pixels, photo.width, photo.height, "0", "30", theta), expected) << theta;
    }
}

// Thresholds are squared in 64 bits: 46341^2 and 65536^2 do not fit 32 bits, and no magnitude
// (at most 2 x 255^2) comes near them, so nothing is strong. Negative thresholds count as 0.
TEST_F(CannyTest, LargeAndNegativeThresholds) {
    const Pixels image = blobPixels(30, 25, 4);
    const Pixels black(image.size(), 0);
    for (const char* high : {"46341", "65536", "2147483647"}) {
        EXPECT_EQ(canny(image, 30, 25, "0", high, "1"), black) << high;
    }
    EXPECT_EQ(canny(image, 30, 25, "-7", "-2147483648", "0"), referenceCanny(image, 30, 25, 0, 0));
    EXPECT_EQ(canny(image, 30, 25, "2147483647", "30", "0"), referenceCanny(image, 30, 25, 2147483647L, 30));
}

// A serpentine band of weak contrast filling 1000 x 1000 pixels, with one bright pixel at one end:
// its outline, over 300000 pixels, is one chain of weak pixels traced from the strong ones near
// that pixel. Followed to the end without running out of call stack.
TEST_F(CannyTest, TracesVeryLongWeakChains) {
    constexpr int kSide = 1000;
    Pixels image(static_cast<std::size_t>(kSide) * kSide * 3, 0);
    const auto paint = [&](int x, int y) { setPixel(image, kSide, x, y, 20, 20, 20); };
    for (int band = 0; 6 * band + 8 < kSide; ++band) {
        const int top = 4 + 6 * band;
        for (int y = top; y < top + 3; ++y)
            for (int x = 4; x < kSide - 4; ++x) paint(x, y);
        const int linkX = band % 2 == 0 ? kSide - 7 : 4;  // joins this band to the next one
        for (int y = top + 3; y < top + 6; ++y)
            for (int x = linkX; x < linkX + 3; ++x) paint(x, y);
    }
    setPixel(image, kSide, 5, 5, 255, 255, 255);
    const Pixels result = canny(image, kSide, kSide, "0", "30", "0");
    EXPECT_EQ(result, referenceCanny(image, kSide, kSide, 0, 30));
    std::size_t white = 0;
    for (std::size_t i = 0; i < result.size(); i += 3) white += result[i] == 255;
    EXPECT_GT(white, 300000u);
}

// Without memory for its gradients Canny leaves the image as it was and reports once, until an
// allocation succeeds again. The buffer is kept between frames and freed by release.
TEST_F(CannyTest, FailedAllocationIsReportedOnce) {
    // Gradients of 200 x 150 pixels need more than this; the variable store's blocks need less.
    constexpr std::size_t kCeiling = 100000;
    const Pixels image = blobPixels(200, 150, 5);
    setAllocationCeilingForTesting(kCeiling);
    EXPECT_EQ(canny(image, 200, 150, "0", "30", "1"), image);
    char message[256] = {};
    variableStore().getText("SYSTEM_ERROR", message, sizeof message);
    EXPECT_EQ(std::string(message).rfind("Canny: out of memory", 0), 0u) << message;
    deleteVariable("SYSTEM_ERROR");
    EXPECT_EQ(canny(image, 200, 150, "0", "30", "1"), image);
    EXPECT_FALSE(variableExists("SYSTEM_ERROR"));

    setAllocationCeilingForTesting(0);
    const Pixels edges = canny(image, 200, 150, "0", "30", "1");
    EXPECT_NE(edges, image);
    setAllocationCeilingForTesting(kCeiling);
    EXPECT_EQ(canny(image, 200, 150, "0", "30", "1"), edges);  // the buffer is still held
    EXPECT_FALSE(variableExists("SYSTEM_ERROR"));
    runner.module().release();
    EXPECT_EQ(canny(image, 200, 150, "0", "30", "1"), image);  // released: a new one is needed
    EXPECT_TRUE(variableExists("SYSTEM_ERROR"));
}

// Images of 1 to 7 pixels either way and odd settings: smaller than 3 either way the image is left
// as it was, otherwise the plain rule holds.
TEST_F(CannyTest, SmallImagesAndOddSettings) {
    struct Setting {
        const char* low;
        const char* high;
        const char* theta;
    };
    const Setting settings[] = {{"0", "30", "1.0"}, {"", "", ""}, {"abc", "x", "nan"}, {"-5", "2147483647", "1e39"},
                                {"0", "0", "10"}, {"0", "0", "1e30"}};
    for (int width = 1; width <= 7; ++width)
        for (int height = 1; height <= 7; ++height)
            for (const Setting& s : settings) {
                SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " " + s.theta);
                const Pixels image = randomPixels(width, height, width * 8 + height);
                const Pixels result = canny(image, width, height, s.low, s.high, s.theta);
                if (width < 3 || height < 3) {
                    EXPECT_EQ(result, image);
                    continue;
                }
                const double theta = std::strtod(s.theta, nullptr);
                const long low = std::strtol(s.low, nullptr, 10), high = std::strtol(s.high, nullptr, 10);
                EXPECT_EQ(result, referenceCanny(referenceCannyBlur(image, width, height, theta), width, height, low, high));
            }
}

}  // namespace
}  // namespace oc::testing
