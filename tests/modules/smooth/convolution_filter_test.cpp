// Convolution_Filter: kernels placed and read row by row, edges repeated, the factor (auto, 0 taken
// as 1), bias, division toward zero and clamping, all of it without overflow in 64 bits, the
// green channel alone, kernel sides clamped to 1 ... 5, and the module held to the plain rule on
// random kernels, random images and the photograph.
#include <climits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "modules/fast_and_plain.h"
#include "modules/smooth/statistics_reference.h"

namespace oc::testing {
namespace {

struct Settings {
    int width = 3, height = 3;  // as set, before clamping
    std::vector<int> weights;   // filter1 ...
    const char* factor = "0";
    const char* bias = "0";
    bool autoFactor = false;
    bool green = false;
};

Pixels convolve(Pixels image, int width, int height, const Settings& s) {
    ModuleRunner runner(modules::ConvolutionCoreDefinition, "Convolution_Filter");
    runner.set("filter_width", s.width);
    runner.set("filter_height", s.height);
    runner.set("factor", s.factor);
    runner.set("bias", s.bias);
    runner.set("auto_factor", s.autoFactor ? 1 : 0);
    runner.set("green_channel", s.green ? 1 : 0);
    for (std::size_t i = 0; i < s.weights.size(); ++i) runner.set(("filter" + std::to_string(i + 1)).c_str(), s.weights[i]);
    EXPECT_EQ(runner.run(image, width, height), 1);
    return image;
}

TEST(ConvolutionFilterTest, DefaultsAreAThreeByThreeKernelOfZerosAndFactorAndBiasZero) {
    ModuleRunner runner(modules::ConvolutionCoreDefinition, "Convolution_Filter");
    ModuleCore& m = runner.module();
    EXPECT_EQ(m.readInt("filter_width"), 3);
    EXPECT_EQ(m.readInt("filter_height"), 3);
    EXPECT_EQ(m.readText("factor"), "0");
    EXPECT_EQ(m.readText("bias"), "0");
    EXPECT_FALSE(m.readBool("auto_factor"));
    EXPECT_FALSE(m.readBool("green_channel"));
    for (int i = 1; i <= 25; ++i) EXPECT_EQ(m.readInt(("filter" + std::to_string(i)).c_str(), -1), 0) << i;
    Pixels image = randomImage(6, 5, 1);
    runner.run(image, 6, 5);
    EXPECT_EQ(image, filledImage(6, 5, 0, 0, 0));
}

// Kernels on a single bright pixel: the identity, shifts that show where each weight sits (read
// row by row, centred, even kernels reaching one further back), and a bias.
TEST(ConvolutionFilterTest, KernelsArePlacedAndReadRowByRow) {
    const Pixels spot = picture({".....", ".....", "..d..", ".....", "....."});  // 'd' is 100
    struct Case {
        const char* what;
        Settings settings;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {"identity", {3, 3, {0, 0, 0, 0, 1, 0, 0, 0, 0}}, {".....", ".....", "..d..", ".....", "....."}},
        {"weight 1 at the top-left", {3, 3, {1, 0, 0, 0, 0, 0, 0, 0, 0}}, {".....", ".....", ".....", "...d.", "....."}},
        {"weight 6 of a 5 x 2 kernel: row 1, column 0", {5, 2, {0, 0, 0, 0, 0, 1}}, {".....", ".....", "....d", ".....", "....."}},
        {"a 2 x 2 kernel reaches back", {2, 2, {0, 0, 0, 1}}, {".....", ".....", "..d..", ".....", "....."}},
        {"a 2 x 2 kernel's first weight", {2, 2, {1, 0, 0, 0}}, {".....", ".....", ".....", "...d.", "....."}},
        {"1 x 3 vertical", {1, 3, {1, 1, 1}}, {".....", "..d..", "..d..", "..d..", "....."}},
        {"bias after the division", {1, 1, {2}, "4", "5"}, {"\x05\x05\x05\x05\x05", "\x05\x05\x05\x05\x05", "\x05\x05\x37\x05\x05",
                                                          "\x05\x05\x05\x05\x05", "\x05\x05\x05\x05\x05"}},
    };
    for (const Case& c : cases) EXPECT_EQ(convolve(spot, 5, 5, c.settings), picture(c.rows)) << c.what;
}

// Positions outside the image repeat the edge: with auto_factor a uniform image keeps its colour
// up to the corners, and a horizontal difference is 0 at the edges.
TEST(ConvolutionFilterTest, EdgesRepeatTheNearestPixel) {
    const Pixels uniform = filledImage(4, 3, 10, 128, 250);
    EXPECT_EQ(convolve(uniform, 4, 3, {5, 5, std::vector<int>(25, 3), "0", "0", true}), uniform);
    const Pixels ramp = picture({".\x0a\x14\x1e", ".\x0a\x14\x1e"});
    const Settings gradient{3, 1, {-1, 0, 1}, "1", "100"};
    EXPECT_EQ(convolve(ramp, 4, 2, gradient), picture({"\x6e\x78\x78\x6e", "\x6e\x78\x78\x6e"}));
}

TEST(ConvolutionFilterTest, FactorBiasAndClamping) {
    const Pixels image = filledImage(3, 3, 10, 100, 255);
    struct Case {
        const char* what;
        Settings settings;
        unsigned char b0, b1, b2;
    };
    const std::vector<Case> cases = {
        {"factor 2", {1, 1, {1}, "2"}, 5, 50, 127},
        {"factor 0 is 1", {1, 1, {1}, "0"}, 10, 100, 255},
        {"a factor text that is no number is 1", {1, 1, {1}, "abc"}, 10, 100, 255},
        {"negative sums clamp to 0", {1, 1, {-1}, "1"}, 0, 0, 0},
        {"large sums clamp to 255", {1, 1, {3}, "1"}, 30, 255, 255},
        {"a negative factor", {1, 1, {1}, "-1", "200"}, 190, 100, 0},
        // -30 / 4 is -7 toward zero (-8 rounded down): -7 + 20 = 13.
        {"division toward zero", {1, 1, {-3}, "4", "20"}, 13, 0, 0},
        {"auto_factor: the kernel's sum", {3, 1, {1, 2, 1}, "7", "0", true}, 10, 100, 255},
        {"auto_factor ignores the factor text", {1, 1, {4}, "1", "0", true}, 10, 100, 255},
    };
    for (const Case& c : cases) {
        const Pixels out = convolve(image, 3, 3, c.settings);
        EXPECT_EQ(pixelAt(out, 3, 1, 1), (std::uint32_t{c.b0} << 16) | (std::uint32_t{c.b1} << 8) | c.b2) << c.what;
    }
}

// A kernel summing to 0 under auto_factor divides by 1: the Laplacian of a spot.
TEST(ConvolutionFilterTest, AutoFactorOnAKernelSummingToZeroDividesByOne) {
    const Pixels spot = picture({".....", ".....", "..\x14..", ".....", "....."});  // 20
    const Settings laplacian{3, 3, {0, -1, 0, -1, 4, -1, 0, -1, 0}, "0", "100", true};
    EXPECT_EQ(convolve(spot, 5, 5, laplacian),
              picture({"ddddd", "dd\x50" "dd", "d\x50\xb4\x50" "d", "dd\x50" "dd", "ddddd"}));  // 100, 80, 180
}

// Sums, factors and quotients that leave 32 bits are computed in 64. (Integer texts hold at most
// 10 characters, so weights range from -999999999 to 2147483647.)
TEST(ConvolutionFilterTest, LargeWeightsFactorsAndBiasesDoNotOverflow) {
    const Pixels image = filledImage(3, 3, 1, 128, 255);
    struct Case {
        const char* what;
        Settings settings;
        unsigned char b0, b1, b2;
    };
    const std::vector<Case> cases = {
        // 9 x 255 x (2^31 - 1) over the auto factor 9 x (2^31 - 1): the value itself.
        {"the largest weights with auto_factor", {3, 3, std::vector<int>(9, INT_MAX), "0", "0", true}, 1, 128, 255},
        {"the smallest weights with auto_factor", {3, 3, std::vector<int>(9, -999999999), "0", "0", true}, 1, 128, 255},
        // -2^24 x 128 is INT_MIN; divided by -1 it is 2^31: clamped to 255.
        {"INT_MIN / -1", {1, 1, {-16777216}, "-1"}, 255, 255, 255},
        {"a large sum divided by a large factor", {1, 1, {INT_MAX}, "2147483647"}, 1, 128, 255},
        {"a large bias", {1, 1, {INT_MAX}, "-1", "2147483647"}, 0, 0, 0},
        {"a large negative bias", {1, 1, {1}, "1", "-999999999"}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const Pixels out = convolve(image, 3, 3, c.settings);
        EXPECT_EQ(pixelAt(out, 3, 1, 1), (std::uint32_t{c.b0} << 16) | (std::uint32_t{c.b1} << 8) | c.b2) << c.what;
    }
}

TEST(ConvolutionFilterTest, GreenChannelChangesByteOneOnly) {
    const Pixels image = randomImage(9, 7, 3);
    const Settings blur{3, 3, {1, 2, 1, 2, 4, 2, 1, 2, 1}, "0", "0", true, true};
    const Pixels out = convolve(image, 9, 7, blur);
    EXPECT_EQ(out, plainConvolution(image, 9, 7, {3, 3, blur.weights, 16, 0, true}));
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i % 3 != 1) {
            ASSERT_EQ(out[i], image[i]) << i;
        }
    }
    EXPECT_NE(out, image);
}

// Sides outside 1 ... 5 are clamped: 0 and below give 1 (only filter1 counts), 6 and above give 5.
TEST(ConvolutionFilterTest, KernelSidesAreClampedFrom1To5) {
    const Pixels image = randomImage(11, 9, 4);
    std::vector<int> weights(25);
    for (int i = 0; i < 25; ++i) weights[i] = i % 7 - 3;
    struct Case {
        int width, height, usedWidth, usedHeight;
    };
    for (const Case& c : std::vector<Case>{{0, 0, 1, 1}, {-3, 2, 1, 2}, {6, 1, 5, 1}, {INT_MAX, INT_MIN, 5, 1}, {2, 100, 2, 5}}) {
        const std::vector<int> used(weights.begin(), weights.begin() + c.usedWidth * c.usedHeight);
        EXPECT_EQ(convolve(image, 11, 9, {c.width, c.height, weights, "3", "128"}),
                  plainConvolution(image, 11, 9, {c.usedWidth, c.usedHeight, used, 3, 128, false}))
            << c.width << " x " << c.height;
    }
}

class ConvolutionFilterPaths : public OnFastAndPlainPaths {};

// Rows of 32 bytes and more reach the vector kernel (blocks of 32 bytes), most of them with a rest.
TEST_P(ConvolutionFilterPaths, MatchesThePlainRuleOnRandomKernelsImagesAndThePhotograph) {
    std::mt19937 random(600);
    struct Shape {
        int width, height;
    };
    for (const Shape& shape : std::vector<Shape>{{1, 1}, {1, 6}, {6, 1}, {2, 3}, {5, 4}, {11, 3}, {13, 9}, {33, 17}, {64, 5}}) {
        const Pixels image = randomImage(shape.width, shape.height, random());
        for (int round = 0; round < 30; ++round) {
            Settings s;
            s.width = static_cast<int>(random() % 5) + 1;
            s.height = static_cast<int>(random() % 5) + 1;
            const bool huge = round % 4 == 3;  // weights whose sums need 64 bits
            for (int i = 0; i < s.width * s.height; ++i) {
                s.weights.push_back(huge ? static_cast<int>(static_cast<std::int64_t>(random() % 3147483647u) - 999999999)
                                        : static_cast<int>(random() % 21) - 10);
            }
            // Small factors, and factors near the sums or beyond what float holds exactly.
            const int tricky[] = {7, 255, 257, 4095, 65537, 16777217, 1000000007, 2147483647, -999999999, -3};
            const std::string factor = std::to_string(round % 2 == 0 ? static_cast<int>(random() % 19) - 9 : tricky[random() % 10]);
            const std::string bias = std::to_string(round % 5 == 1 ? 2147483647 - static_cast<int>(random() % 300)
                                                                   : static_cast<int>(random() % 101) - 50);
            s.factor = factor.c_str();
            s.bias = bias.c_str();
            s.autoFactor = round % 3 == 0;
            s.green = round % 5 == 4;
            std::int64_t used = std::stoi(factor);
            if (s.autoFactor) used = std::accumulate(s.weights.begin(), s.weights.end(), std::int64_t{0});
            if (used == 0) used = 1;
            EXPECT_EQ(convolve(image, shape.width, shape.height, s),
                      plainConvolution(image, shape.width, shape.height, {s.width, s.height, s.weights, used, std::stoi(bias), s.green}))
                << shape.width << "x" << shape.height << " round " << round;
        }
    }
    const Photograph photo = bundledPhotograph();
    ASSERT_GT(photo.width, 0) << "data/samples/coins.png";
    const Settings sharpen{3, 3, {-1, -1, -1, -1, 9, -1, -1, -1, -1}, "0", "0", true};
    EXPECT_EQ(convolve(photo.coloured, photo.width, photo.height, sharpen),
              plainConvolution(photo.coloured, photo.width, photo.height, {3, 3, sharpen.weights, 1, 0, false}));
    const Settings box{5, 4, std::vector<int>(20, 1), "0", "3", true};
    EXPECT_EQ(convolve(photo.coloured, photo.width, photo.height, box),
              plainConvolution(photo.coloured, photo.width, photo.height, {5, 4, box.weights, 20, 3, false}));
}

INSTANTIATE_TEST_SUITE_P(Paths, ConvolutionFilterPaths, ::testing::Bool(), pathName);

}  // namespace
}  // namespace oc::testing
