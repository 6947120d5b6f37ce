// The shared Gaussian kernel: its weight rule, tap counts, the no-blur thetas, the cache, and the
// separable blur against a plain per-pixel version.
#include "modules/smooth/gaussian_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "modules/fast_and_plain.h"
#include "modules/sample_photo.h"
#include "modules/smooth/gaussian_reference.h"

namespace oc::testing {
namespace {

using smooth::GaussianKernel;
using smooth::gaussianWeights;
using smooth::separableBlur;
using smooth::tapsForSize;
using Weights = std::vector<std::int32_t>;

Weights kernelWeights(const GaussianKernel& kernel) {
    return Weights(kernel.weights(), kernel.weights() + kernel.taps());
}

std::vector<unsigned char> randomImage(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<unsigned char> image(static_cast<std::size_t>(width) * height * 3);
    for (unsigned char& b : image) b = static_cast<unsigned char>(random());
    return image;
}

std::vector<unsigned char> blurred(std::vector<unsigned char> image, int width, int height, const Weights& weights) {
    std::vector<unsigned char> spare(image.size(), 0x5A);
    separableBlur(image.data(), spare.data(), width, height, weights.data(), static_cast<int>(weights.size()));
    return image;
}

// The exponent is divided by theta * sqrt(2 pi) as well: the default 7 taps at theta 1.5 are much
// flatter than a textbook Gaussian of deviation 1.5 (whose outer taps would be about 0.14 of the
// centre, not 0.59). The literal rows were worked out separately from the rule.
TEST(GaussianWeights, FollowTheRuleWithItsWiderSpread) {
    struct Case {
        int half;
        float theta;
        Weights expected;
    };
    const Case cases[] = {
        {3, 1.5f, {106, 143, 171, 181, 171, 143, 106}},
        {1, 1.0f, {317, 388, 317}},
        {2, 0.5f, {1, 147, 726, 147, 1}},
        {4, 3.0f, {106, 111, 115, 118, 119, 118, 115, 111, 106}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.half) + " / " + std::to_string(c.theta));
        EXPECT_EQ(gaussianWeights(c.half, c.theta), c.expected);
    }
    for (int half : {1, 2, 5, 17, 50, 100}) {
        for (float theta : {0.01f, 0.3f, 0.7f, 1.0f, 1.5f, 2.25f, 4.0f, 9.99f, 10.0f, 55.5f}) {
            SCOPED_TRACE(std::to_string(half) + " / " + std::to_string(theta));
            const Weights weights = gaussianWeights(half, theta);
            EXPECT_EQ(weights, referenceWeights(half, theta));
            const int sum = std::accumulate(weights.begin(), weights.end(), 0);
            EXPECT_LE(sum, 1024);
            EXPECT_GT(sum, 1024 - static_cast<int>(weights.size()));  // each weight loses less than 1
        }
    }
}

TEST(GaussianKernel, TapCountIsOddFrom3To201) {
    const std::pair<int, int> cases[] = {{4, 5}, {200, 201}, {7, 7}, {3, 3}, {2, 3}, {1, 3}, {0, 3},
                                         {-9, 3}, {199, 199}, {201, 201}, {202, 201}, {100000, 201}};
    for (const auto& [size, taps] : cases) {
        EXPECT_EQ(tapsForSize(size), taps) << size;
        GaussianKernel kernel;
        kernel.prepare(size, 1.5f);
        EXPECT_EQ(kernel.taps(), taps) << size;
        EXPECT_EQ(kernelWeights(kernel), referenceWeights(taps / 2, 1.5)) << size;
    }
}

// A theta that is not positive and finite (0 used to give 0 / 0) means no blur.
TEST(GaussianKernel, ThetaNotPositiveOrNotFiniteMeansNoBlur) {
    const float cases[] = {0.0f, -0.0f, -1.0f, -1e30f, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    const std::vector<unsigned char> image = randomImage(11, 6, 3);
    for (const float theta : cases) {
        SCOPED_TRACE(theta);
        for (const int size : {3, 7, 200}) {
            GaussianKernel kernel;
            kernel.prepare(size, theta);
            EXPECT_EQ(kernelWeights(kernel), (Weights{0, 1024, 0}));
            EXPECT_EQ(blurred(image, 11, 6, kernelWeights(kernel)), image);
        }
        EXPECT_EQ(gaussianWeights(2, theta), (Weights{0, 0, 1024, 0, 0}));
    }
}

// A very large finite theta flattens every g(i) to 1: an even box of trunc(1024 / taps).
TEST(GaussianKernel, HugeFiniteThetaGivesAnEvenBox) {
    for (const float theta : {1e6f, 1e30f, std::numeric_limits<float>::max()}) {
        GaussianKernel kernel;
        kernel.prepare(9, theta);
        EXPECT_EQ(kernelWeights(kernel), Weights(9, 1024 / 9)) << theta;
    }
}

// The kernel follows every change of size or theta, to and from the no-blur thetas.
TEST(GaussianKernel, IsRebuiltWhenSizeOrThetaChanges) {
    const std::pair<int, float> steps[] = {{5, 1.0f}, {5, 1.0f}, {5, 2.0f}, {7, 2.0f}, {8, 2.0f},
                                           {9, 2.0f}, {9, 0.0f}, {9, 2.0f}, {9, std::nanf("")}, {3, 1.0f}};
    GaussianKernel kernel;
    for (const auto& [size, theta] : steps) {
        SCOPED_TRACE(std::to_string(size) + " / " + std::to_string(theta));
        kernel.prepare(size, theta);
        const Weights expected = std::isfinite(theta) && theta > 0 ? referenceWeights(tapsForSize(size) / 2, theta)
                                                                   : Weights{0, 1024, 0};
        EXPECT_EQ(kernelWeights(kernel), expected);
    }
}

// ---- separableBlur ---------------------------------------------------------------------------

// The rows are stored as bytes before the columns are blurred: an interior point of value v
// answers ((v * w(dx)) >> 10) * w(dy) >> 10, not v * w(dx) * w(dy) >> 20.
TEST(SeparableBlur, PointResponseGoesThroughAnEightBitIntermediate) {
    const Weights weights = referenceWeights(2, 1.0);
    constexpr int kSide = 9, kCentre = 4;
    std::vector<unsigned char> image(kSide * kSide * 3, 0);
    const unsigned char values[3] = {255, 200, 7};
    for (int b = 0; b < 3; ++b) image[(kCentre * kSide + kCentre) * 3 + b] = values[b];
    const std::vector<unsigned char> result = blurred(image, kSide, kSide, weights);
    EXPECT_EQ(result, referenceBlur(image, kSide, kSide, weights));
    bool intermediateShows = false;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            for (int b = 0; b < 3; ++b) {
                const int rowValue = values[b] * weights[dx + 2] >> 10;
                const int expected = rowValue * weights[dy + 2] >> 10;
                const int at = ((kCentre + dy) * kSide + kCentre + dx) * 3 + b;
                EXPECT_EQ(result[at], expected) << dx << "," << dy << " byte " << b;
                intermediateShows |= expected != (values[b] * weights[dx + 2] * weights[dy + 2] >> 20);
            }
        }
    }
    EXPECT_TRUE(intermediateShows);  // the fixture tells the two ways apart
    // Outside the reach of the window nothing changes.
    EXPECT_EQ(result[0], 0);
    EXPECT_EQ(result[(kCentre * kSide + kCentre + 3) * 3], 0);
}

TEST(SeparableBlur, StepResponseFollowsThePlainRule) {
    constexpr int kWidth = 10, kHeight = 4;
    std::vector<unsigned char> image(kWidth * kHeight * 3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int b = 0; b < 3; ++b) image[(y * kWidth + x) * 3 + b] = x < kWidth / 2 ? 10 * b : 240 - b;
    for (const Weights& weights : {referenceWeights(1, 0.8), referenceWeights(3, 1.5), referenceWeights(4, 2.0)}) {
        SCOPED_TRACE(weights.size());
        const std::vector<unsigned char> result = blurred(image, kWidth, kHeight, weights);
        EXPECT_EQ(result, referenceBlur(image, kWidth, kHeight, weights));
        // The two pixels beside the step move towards each other and stay on their own side.
        const int below = result[(kWidth / 2 - 1) * 3 + 1], above = result[(kWidth / 2) * 3 + 1];
        EXPECT_GT(below, 10);
        EXPECT_LT(below, 128);
        EXPECT_GT(above, 128);
        EXPECT_LT(above, 239);
    }
}

// Sum of the default weights is 1021: inside, each pass loses a little; where a pass reaches past
// the end of its line it is renormalised and keeps the value.
TEST(SeparableBlur, UniformImageDarkensInsideOnlyByTheTruncatedWeights) {
    const Weights weights = referenceWeights(3, 1.5);
    const int sum = std::accumulate(weights.begin(), weights.end(), 0);
    ASSERT_LT(sum, 1024);
    constexpr int kSide = 12, kValue = 200;
    const int once = kValue * sum >> 10;
    const int twice = once * sum >> 10;
    ASSERT_LT(twice, once);
    const std::vector<unsigned char> result = blurred(std::vector<unsigned char>(kSide * kSide * 3, kValue), kSide,
                                                      kSide, weights);
    auto inside = [](int v) { return v >= 3 && v < kSide - 3; };
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const int expected = inside(x) && inside(y) ? twice : inside(x) || inside(y) ? once : kValue;
            for (int b = 0; b < 3; ++b) EXPECT_EQ(result[(y * kSide + x) * 3 + b], expected) << x << "," << y;
        }
    }
}

// Images smaller than the window: every pixel is a border pixel; nothing is read outside.
TEST(SeparableBlur, SmallImagesUseOnlyTheirOwnPixels) {
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 3}, {7, 1}, {1, 7}, {3, 3}, {7, 7}, {4, 9}};
    for (const auto& [width, height] : sizes) {
        for (const Weights& weights : {referenceWeights(1, 1.0), referenceWeights(3, 1.5), referenceWeights(100, 4.0)}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " taps " + std::to_string(weights.size()));
            const std::vector<unsigned char> image = randomImage(width, height, width * 31 + height);
            EXPECT_EQ(blurred(image, width, height, weights), referenceBlur(image, width, height, weights));
            // With no whole window anywhere every value is renormalised: a uniform image stays.
            const std::vector<unsigned char> uniform(image.size(), 77);
            const bool allBorder = width < static_cast<int>(weights.size()) && height < static_cast<int>(weights.size());
            if (allBorder) {
                EXPECT_EQ(blurred(uniform, width, height, weights), uniform);
            }
        }
    }
}

TEST(SeparableBlur, RandomImagesFollowThePlainRule) {
    const std::pair<int, int> sizes[] = {{31, 17}, {40, 5}, {9, 26}};
    for (const auto& [width, height] : sizes) {
        for (const Weights& weights : {referenceWeights(1, 0.5), referenceWeights(2, 1.0), referenceWeights(6, 3.3),
                                       referenceWeights(12, 10.0)}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " taps " + std::to_string(weights.size()));
            const std::vector<unsigned char> image = randomImage(width, height, width * height);
            EXPECT_EQ(blurred(image, width, height, weights), referenceBlur(image, width, height, weights));
        }
    }
}

// A window with one tap fewer after the pixel than before it (an even tap count), and weights that
// sum to 0 at a border, where the value becomes 0.
TEST(SeparableBlur, UnevenWindowsAndZeroBorderWeights) {
    const Weights even = {100, 300, 400, 200};
    const std::vector<unsigned char> image = randomImage(13, 8, 5);
    EXPECT_EQ(blurred(image, 13, 8, even), referenceBlur(image, 13, 8, even));

    // The centre weight is 0: the first pixel of a line sees only zero weights.
    const Weights zeroAtStart = {512, 512, 0, 0, 0};
    const std::vector<unsigned char> uniform(5 * 5 * 3, 90);
    const std::vector<unsigned char> result = blurred(uniform, 5, 5, zeroAtStart);
    EXPECT_EQ(result, referenceBlur(uniform, 5, 5, zeroAtStart));
    EXPECT_EQ(result[0], 0);
    EXPECT_EQ(result[(2 * 5 + 2) * 3], 90);
}

// The vector path (whole windows, 16 bytes at a time, mirrored taps folded) and the plain path give
// the plain rule's bytes: on the photograph and on noise, with symmetric and uneven windows, and on
// widths that leave a tail of fewer than 16 bytes for the plain loop.
class SeparableBlurPaths : public OnFastAndPlainPaths {};

TEST_P(SeparableBlurPaths, FollowThePlainRuleOnPhotoAndNoise) {
    const Weights rule7 = referenceWeights(3, 1.5);
    const Weights uneven6(rule7.begin(), rule7.end() - 1);  // an even tap count, as DoG_Edge builds it
    const Weights skewed = {10, 200, 300, 400, 100, 14};
    const Weights wide = referenceWeights(40, 9.0);
    const Photo photo = samplePhoto();
    for (const Weights& weights : {rule7, uneven6, skewed, wide}) {
        SCOPED_TRACE("taps " + std::to_string(weights.size()));
        EXPECT_EQ(blurred(photo.pixels, photo.width, photo.height, weights),
                  referenceBlur(photo.pixels, photo.width, photo.height, weights));
        for (const auto& [width, height] : {std::pair{101, 37}, std::pair{16, 90}, std::pair{87, 3}}) {
            const std::vector<unsigned char> image = randomImage(width, height, width + height);
            EXPECT_EQ(blurred(image, width, height, weights), referenceBlur(image, width, height, weights));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, SeparableBlurPaths, ::testing::Bool(), pathName);

}  // namespace
}  // namespace oc::testing
