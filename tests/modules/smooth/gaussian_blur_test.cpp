// Gaussian_Blur: its parameters (sizes kept or refused, variables and expressions, no-blur thetas)
// and its result against the plain rule.
#include <random>
#include <string>

#include "modules/blob/module_runner.h"
#include "modules/smooth/gaussian_reference.h"
#include "vars/variable_store.h"

namespace oc::testing {
namespace {

Pixels randomPixels(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    Pixels image(static_cast<std::size_t>(width) * height * 3);
    for (unsigned char& b : image) b = static_cast<unsigned char>(random());
    return image;
}

class GaussianBlurTest : public ::testing::Test {
protected:
    void TearDown() override {
        deleteVariable("GAUSS_SIGMA");
        deleteVariable("GAUSS_SIZE");
    }

    // The module's result for the texts given, on a copy of `image`.
    Pixels blur(const char* filterSize, const char* theta, Pixels image, int width, int height) {
        gaussian.set("filter_size", filterSize);
        gaussian.set("theta", theta);
        EXPECT_EQ(gaussian.run(image, width, height), 1);
        return image;
    }

    ModuleRunner gaussian{modules::GaussianCoreDefinition, "Gaussian_Blur"};
};

TEST_F(GaussianBlurTest, DefaultsAreSevenTapsAtThetaOnePointFive) {
    EXPECT_EQ(gaussian.module().readText("filter_size"), "7");
    EXPECT_EQ(gaussian.module().readText("theta"), "1.5");
    const Pixels image = randomPixels(15, 11, 1);
    Pixels result = image;
    gaussian.run(result, 15, 11);
    EXPECT_EQ(result, referenceBlur(image, 15, 11, referenceWeights(3, 1.5)));
}

// Random images with an odd width, and an even size that takes one tap more.
TEST_F(GaussianBlurTest, RandomImagesFollowThePlainRule) {
    struct Case {
        const char* size;
        const char* theta;
        int half;
        double thetaValue;
    };
    const Case cases[] = {{"3", "0.5", 1, 0.5f}, {"4", "1", 2, 1.0f},   {"5", "1", 2, 1.0f},
                          {"9", "2.5", 4, 2.5f}, {"21", "6", 10, 6.0f}, {"100", "10", 50, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.size) + " / " + c.theta);
        const Pixels image = randomPixels(27, 14, 7);
        EXPECT_EQ(blur(c.size, c.theta, image, 27, 14), referenceBlur(image, 27, 14, referenceWeights(c.half, c.thetaValue)));
    }
}

// Sizes outside 3..100 are refused: the last size that was taken stays (7 before any).
TEST_F(GaussianBlurTest, SizeOutsideThreeToHundredKeepsTheLastValidSize) {
    const Pixels image = randomPixels(23, 9, 2);
    const Pixels seven = referenceBlur(image, 23, 9, referenceWeights(3, 1.5));
    const Pixels five = referenceBlur(image, 23, 9, referenceWeights(2, 1.5));
    ASSERT_NE(seven, five);
    EXPECT_EQ(blur("2", "1.5", image, 23, 9), seven);
    EXPECT_EQ(blur("5", "1.5", image, 23, 9), five);
    for (const char* refused : {"0", "1", "2", "-5", "101", "200", "255", "", "abc"}) {
        EXPECT_EQ(blur(refused, "1.5", image, 23, 9), five) << refused;
    }
    EXPECT_EQ(blur("100", "1.5", image, 23, 9), referenceBlur(image, 23, 9, referenceWeights(50, 1.5)));
    EXPECT_EQ(blur("200", "1.5", image, 23, 9), referenceBlur(image, 23, 9, referenceWeights(50, 1.5)));
}

TEST_F(GaussianBlurTest, ParametersMayNameVariablesOrHoldExpressions) {
    publishFloat("GAUSS_SIGMA", 2.25f);
    publishInt("GAUSS_SIZE", 6);
    const Pixels image = randomPixels(17, 12, 3);
    const Pixels expected = referenceBlur(image, 17, 12, referenceWeights(3, 2.25));
    EXPECT_EQ(blur("GAUSS_SIZE", "GAUSS_SIGMA", image, 17, 12), expected);
    EXPECT_EQ(blur("[GAUSS_SIZE+1]", "[GAUSS_SIGMA]", image, 17, 12), expected);
    EXPECT_EQ(blur("7", "[GAUSS_SIGMA*2-2.25]", image, 17, 12), expected);
}

// No blur for a theta that is 0, negative, not a number or infinite; the image is left as it was.
TEST_F(GaussianBlurTest, ThetaWithoutBlurLeavesTheImageAlone) {
    const Pixels image = randomPixels(19, 8, 4);
    for (const char* theta : {"0", "-1", "-0.001", "", "abc", "nan", "inf", "1e39", "-inf", "[0/0]", "NO_SUCH_VAR"}) {
        EXPECT_EQ(blur("9", theta, image, 19, 8), image) << theta;
    }
}

// Images smaller than the window are blurred with the taps that fall inside them.
TEST_F(GaussianBlurTest, ImagesSmallerThanTheWindow) {
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 3}, {7, 1}, {1, 7}, {5, 5}, {7, 7}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const Pixels image = randomPixels(width, height, width * 10 + height);
        EXPECT_EQ(blur("7", "1.5", image, width, height), referenceBlur(image, width, height, referenceWeights(3, 1.5)));
        EXPECT_EQ(blur("100", "9", image, width, height), referenceBlur(image, width, height, referenceWeights(50, 9.0)));
    }
    const Pixels single = filledImage(1, 1, 3, 128, 250);
    EXPECT_EQ(blur("7", "1.5", single, 1, 1), single);
}

}  // namespace
}  // namespace oc::testing
