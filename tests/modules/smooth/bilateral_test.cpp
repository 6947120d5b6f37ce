// Bilateral: means of the similar values only (edges kept, a threshold of 255 is the box mean),
// its side clamped to 3 ... 1000 and its threshold to 1 ... 255, and the sliding histograms held to
// the plain rule on random images and the photograph.
#include <string>
#include <vector>

#include "modules/smooth/statistics_reference.h"

namespace oc::testing {
namespace {

Pixels bilateral(Pixels image, int width, int height, const char* size, const char* threshold) {
    ModuleRunner runner(modules::BilateralCoreDefinition, "Bilateral");
    runner.set("filter_size", size);
    runner.set("similarity_threshold", threshold);
    EXPECT_EQ(runner.run(image, width, height), 1);
    return image;
}

TEST(BilateralTest, DefaultsAreSizeThreeAndThreshold60) {
    ModuleRunner runner(modules::BilateralCoreDefinition, "Bilateral");
    EXPECT_EQ(runner.module().readText("filter_size"), "3");
    EXPECT_EQ(runner.module().readText("similarity_threshold"), "60");
    Pixels image = randomImage(9, 8, 1);
    const Pixels want = plainBilateral(image, 9, 8, 3, 60);
    runner.run(image, 9, 8);
    EXPECT_EQ(image, want);
}

// A step of 90 stays sharp under a threshold below 90 and is averaged with one of 90 or more; the
// 3 x 3 means next to it are 30 and 60 then, as Mean gives.
TEST(BilateralTest, KeepsStepsLargerThanTheThreshold) {
    const Pixels step = picture({"...ZZZ", "...ZZZ", "...ZZZ", "...ZZZ"});  // 'Z' is 90
    EXPECT_EQ(bilateral(step, 6, 4, "3", "89"), step);
    const std::string row("\0\0\x1e\x3c\x5a\x5a", 6);
    EXPECT_EQ(bilateral(step, 6, 4, "3", "90"), picture({row, row, row, row}));
}

// Only the values within the threshold are averaged, the border windows cut at the image: in the
// row 10 20 200 250 with a threshold of 50 the values become 15, 15, 225, 225.
TEST(BilateralTest, AveragesOnlyTheValuesWithinTheThreshold) {
    const Pixels row = picture({"\x0a\x14\xc8\xfa", "\x0a\x14\xc8\xfa", "\x0a\x14\xc8\xfa"});
    EXPECT_EQ(bilateral(row, 4, 3, "3", "50"), picture({"\x0f\x0f\xe1\xe1", "\x0f\x0f\xe1\xe1", "\x0f\x0f\xe1\xe1"}));
}

TEST(BilateralTest, AThresholdOf255GivesTheBoxMean) {
    const Pixels image = randomImage(17, 13, 4);
    ModuleRunner mean(modules::MeanCoreDefinition, "Mean");
    mean.set("filter_size", "5");
    Pixels means = image;
    mean.run(means, 17, 13);
    EXPECT_EQ(bilateral(image, 17, 13, "5", "255"), means);
}

TEST(BilateralTest, SizesAndThresholdsAreClamped) {
    struct Case {
        const char* size;
        const char* threshold;
        int side, t;
    };
    // Neighbouring values differ by 1 here, so thresholds 0 and 1 would differ.
    Pixels image = randomImage(23, 19, 6);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<unsigned char>(100 + image[i] % 3);
    EXPECT_NE(plainBilateral(image, 23, 19, 3, 0), plainBilateral(image, 23, 19, 3, 1));
    EXPECT_NE(plainBilateral(image, 23, 19, 2, 1), plainBilateral(image, 23, 19, 3, 1));
    const std::vector<Case> cases = {
        {"", "", 3, 1},      {"0", "0", 3, 1},       {"2", "-4", 3, 1},       {"-1", "abc", 3, 1},   {"4", "1", 4, 1},
        {"7", "2", 7, 2},    {"1000", "255", 1000, 255}, {"2147483647", "300", 1000, 255}, {"[2*3]", "[1+1]", 6, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bilateral(image, 23, 19, c.size, c.threshold), plainBilateral(image, 23, 19, c.side, c.t))
            << "\"" << c.size << "\" \"" << c.threshold << "\"";
    }
}

TEST(BilateralTest, MatchesThePlainRuleOnRandomImagesAndThePhotograph) {
    struct Shape {
        int width, height;
    };
    unsigned seed = 400;
    for (const Shape& shape : std::vector<Shape>{{1, 1}, {1, 7}, {7, 1}, {2, 3}, {5, 4}, {13, 9}, {31, 17}}) {
        const Pixels image = randomImage(shape.width, shape.height, ++seed);
        for (int side : {3, 4, 5, 9, 16}) {
            for (int t : {1, 20, 60, 254}) {
                EXPECT_EQ(bilateral(image, shape.width, shape.height, std::to_string(side).c_str(), std::to_string(t).c_str()),
                          plainBilateral(image, shape.width, shape.height, side, t))
                    << shape.width << "x" << shape.height << " size " << side << " threshold " << t;
            }
        }
    }
    const Photograph photo = bundledPhotograph();
    ASSERT_GT(photo.width, 0) << "data/samples/coins.png";
    EXPECT_EQ(bilateral(photo.coloured, photo.width, photo.height, "5", "30"), plainBilateral(photo.coloured, photo.width, photo.height, 5, 30));
}

}  // namespace
}  // namespace oc::testing
