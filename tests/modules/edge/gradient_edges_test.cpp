// The gradient edge modules (Sobel_Edge, Prewitt_Edge, Roberts_Edge, Robinson_Edge, Kirsch_Edge,
// Frei_Chen_Edge, Max_Edge): exact results on small pictures, their frames, Sobel's modes and
// weights, images of 1 to 7 pixels, and every module held to a plain per-pixel computation of its
// rule on random images and the bundled photograph (widths that leave Sobel's 16-byte blocks a
// tail included).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "modules/blob/module_runner.h"
#include "modules/sample_photo.h"

namespace oc::testing {
namespace {

enum class Edge { kSobel, kPrewitt, kRoberts, kRobinson, kKirsch, kFreiChen, kMax };

struct ModuleCase {
    const char* name;
    const ModuleDefinition& definition;
    Edge edge;
};

const std::vector<ModuleCase>& allModules() {
    static const std::vector<ModuleCase> modules = {
        {"Sobel_Edge", modules::SobelEdgeCoreDefinition, Edge::kSobel},
        {"Prewitt_Edge", modules::PrewittEdgeCoreDefinition, Edge::kPrewitt},
        {"Roberts_Edge", modules::RobertsEdgeCoreDefinition, Edge::kRoberts},
        {"Robinson_Edge", modules::RobinsonCoreDefinition, Edge::kRobinson},
        {"Kirsch_Edge", modules::KirschCoreDefinition, Edge::kKirsch},
        {"Frei_Chen_Edge", modules::FreiChenCoreDefinition, Edge::kFreiChen},
        {"Max_Edge", modules::MaxEdgeCoreDefinition, Edge::kMax},
    };
    return modules;
}

const ModuleCase& moduleFor(Edge edge) {
    return *std::find_if(allModules().begin(), allModules().end(), [&](const ModuleCase& m) { return m.edge == edge; });
}

enum SobelMode { kAll = 0, kHorizontal = 1, kVertical = 2 };
enum SobelWeight { kAutomatic = 0, kLow = -1, kMedium = 1, kHigh = 2 };

// ---- The plain rules ----------------------------------------------------------------------------

// A 3 x 3 kernel or neighbourhood, rows from the previous row in memory to the next, each left to
// right: [0] NW, [1] N, [2] NE, [3] W, [4] C, [5] E, [6] SW, [7] S, [8] SE.
using Nine = std::array<int, 9>;

constexpr Nine kSobelX = {-1, 0, 1, -2, 0, 2, -1, 0, 1};
constexpr Nine kSobelY = {1, 2, 1, 0, 0, 0, -1, -2, -1};
constexpr Nine kPrewittX = {-1, 0, 1, -1, 0, 1, -1, 0, 1};
constexpr Nine kPrewittY = {1, 1, 1, 0, 0, 0, -1, -1, -1};
constexpr Nine kRobinson = {0, 1, 1, 0, -2, 1, -1, 0, 0};
constexpr Nine kFreiChen = {7, -1, 3, 3, 0, -3, -3, 1, -7};
enum Position { NW, N, NE, W, C, E, SW, S, SE };

// The Kirsch masks in the order they are tried, each named by its group of three weighted -5.
std::vector<Nine> kirschMasks() {
    const std::array<std::array<Position, 3>, 8> groups = {
        {{SW, S, SE}, {W, SW, S}, {NW, W, SW}, {N, NW, W}, {NW, N, NE}, {N, NE, E}, {NE, E, SE}, {E, SE, S}}};
    std::vector<Nine> masks;
    for (const auto& group : groups) {
        Nine mask = {3, 3, 3, 3, 0, 3, 3, 3, 3};
        for (Position p : group) mask[p] = -5;
        masks.push_back(mask);
    }
    return masks;
}

int at(const Pixels& image, int width, int x, int y, int b) {
    return image[(static_cast<std::size_t>(y) * width + x) * 3 + b];
}

void put(Pixels& image, int width, int x, int y, int b, int value) {
    image[(static_cast<std::size_t>(y) * width + x) * 3 + b] = static_cast<unsigned char>(std::clamp(value, 0, 255));
}

Nine neighbourhood(const Pixels& image, int width, int x, int y, int b) {
    Nine v{};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) v[(dy + 1) * 3 + dx + 1] = at(image, width, x + dx, y + dy, b);
    return v;
}

int weightedSum(const Nine& kernel, const Nine& values) {
    int sum = 0;
    for (int i = 0; i < 9; ++i) sum += kernel[i] * values[i];
    return sum;
}

bool isInterior(int x, int y, int width, int height) { return x >= 1 && y >= 1 && x <= width - 2 && y <= height - 2; }

Pixels plainSobel(const Pixels& image, int width, int height, int mode, int weight) {
    Pixels out(image.size(), 0);
    std::vector<int> magnitude(image.size(), 0);
    int largest[3] = {1, 1, 1};
    for (int y = 1; y < height - 1; ++y) {
        for (int x = 1; x < width - 1; ++x) {
            for (int b = 0; b < 3; ++b) {
                const Nine v = neighbourhood(image, width, x, y, b);
                const int gx = std::abs(weightedSum(kSobelX, v)), gy = std::abs(weightedSum(kSobelY, v));
                const int m = mode == kHorizontal ? gy : mode == kVertical ? gx : gx + gy;
                magnitude[(static_cast<std::size_t>(y) * width + x) * 3 + b] = m;
                largest[b] = std::max(largest[b], m);
            }
        }
    }
    for (int y = 1; y < height - 1; ++y) {
        for (int x = 1; x < width - 1; ++x) {
            for (int b = 0; b < 3; ++b) {
                const int m = magnitude[(static_cast<std::size_t>(y) * width + x) * 3 + b];
                int value = m;
                if (weight == kLow) value = m * 256 / largest[b];
                if (weight >= 1) value = weight >= 31 ? 0 : m / (1 << weight);
                put(out, width, x, y, b, value);
            }
        }
    }
    return out;
}

// The Kirsch result of one pixel: the first mask with the largest |sum over the three bytes|.
void plainKirschPixel(const Pixels& image, Pixels& out, int width, int x, int y) {
    static const std::vector<Nine> masks = kirschMasks();
    std::size_t best = 0;
    int bestStrength = -1;
    for (std::size_t k = 0; k < masks.size(); ++k) {
        int sum = 0;
        for (int b = 0; b < 3; ++b) sum += weightedSum(masks[k], neighbourhood(image, width, x, y, b));
        if (std::abs(sum) > bestStrength) {
            bestStrength = std::abs(sum);
            best = k;
        }
    }
    for (int b = 0; b < 3; ++b)
        put(out, width, x, y, b, weightedSum(masks[best], neighbourhood(image, width, x, y, b)));
}

Pixels plainFreiChen(const Pixels& image, int width, int height) {
    std::vector<float> ratio(image.size(), 0.0f);
    float largest[3] = {0, 0, 0};
    for (int y = 1; y < height - 1; ++y) {
        for (int x = 1; x < width - 1; ++x) {
            for (int b = 0; b < 3; ++b) {
                const Nine v = neighbourhood(image, width, x, y, b);
                const int r = std::abs(weightedSum(kFreiChen, v));
                int e = 0;
                for (int value : v) e += value * value;
                const float q = e == 0 ? 0.0f : r >= 256 ? 255.0f : static_cast<float>(r) / static_cast<float>(e);
                ratio[(static_cast<std::size_t>(y) * width + x) * 3 + b] = q;
                largest[b] = std::max(largest[b], q);
            }
        }
    }
    Pixels out(image.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float scale = largest[i % 3];
        out[i] = scale == 0.0f ? 0 : static_cast<unsigned char>(std::lround(ratio[i] * 255.0f / scale));
    }
    return out;
}

// Every module but Sobel and Frei-Chen: one value per byte of the pixels it computes.
int plainByteValue(Edge edge, const Pixels& image, int width, int x, int y, int b) {
    switch (edge) {
        case Edge::kPrewitt: {
            const Nine v = neighbourhood(image, width, x, y, b);
            return std::abs(weightedSum(kPrewittX, v)) + std::abs(weightedSum(kPrewittY, v));
        }
        case Edge::kRoberts:
            return std::abs(at(image, width, x, y, b) - at(image, width, x + 1, y + 1, b)) +
                   std::abs(at(image, width, x + 1, y, b) - at(image, width, x, y + 1, b));
        case Edge::kRobinson: return 2 * std::abs(weightedSum(kRobinson, neighbourhood(image, width, x, y, b)));
        case Edge::kMax: {
            const Nine v = neighbourhood(image, width, x, y, b);
            int largest = 0;
            for (int value : v) largest = std::max(largest, std::abs(v[C] - value));
            return largest;
        }
        default: return 0;
    }
}

// The module's result by its rule, pixel by pixel. Sobel with its defaults.
Pixels plainResult(Edge edge, const Pixels& image, int width, int height) {
    if (edge == Edge::kSobel) return plainSobel(image, width, height, kAll, kAutomatic);
    if (edge == Edge::kFreiChen) return plainFreiChen(image, width, height);
    const bool keepsFrame = edge == Edge::kRobinson || edge == Edge::kKirsch;
    Pixels out = keepsFrame ? image : Pixels(image.size(), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool computed =
                edge == Edge::kRoberts ? x < width - 1 && y < height - 1 : isInterior(x, y, width, height);
            if (!computed) continue;
            if (edge == Edge::kKirsch) {
                plainKirschPixel(image, out, width, x, y);
                continue;
            }
            for (int b = 0; b < 3; ++b) put(out, width, x, y, b, plainByteValue(edge, image, width, x, y, b));
        }
    }
    return out;
}

// ---- Pictures -----------------------------------------------------------------------------------

// A grey picture from rows of values (row 0 first in memory).
Pixels grey(const std::vector<std::vector<int>>& rows) {
    const int width = static_cast<int>(rows[0].size());
    Pixels image(rows.size() * rows[0].size() * 3);
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (int x = 0; x < width; ++x)
            for (int b = 0; b < 3; ++b) put(image, width, x, static_cast<int>(y), b, rows[y][x]);
    return image;
}

Pixels randomImage(int width, int height, unsigned seed, int levels = 256) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> value(0, levels - 1);
    Pixels image(static_cast<std::size_t>(width) * height * 3);
    for (unsigned char& byte : image)
        byte = static_cast<unsigned char>(levels == 256 ? value(random) : value(random) * 255 / (levels - 1));
    return image;
}

Pixels runModule(const ModuleCase& module, Pixels image, int width, int height) {
    ModuleRunner runner(module.definition, module.name);
    EXPECT_EQ(runner.run(image, width, height), 1);
    return image;
}

Pixels runSobel(Pixels image, int width, int height, int mode, int weight) {
    ModuleRunner runner(modules::SobelEdgeCoreDefinition, "Sobel_Edge");
    runner.set("mode", mode);
    runner.set("weight", weight);
    EXPECT_EQ(runner.run(image, width, height), 1);
    return image;
}

// ---- Exact results on small pictures ------------------------------------------------------------

TEST(GradientEdgesTest, FlatImagesGiveBlackExceptTheFramesRobinsonAndKirschKeep) {
    const Pixels flat = filledImage(7, 6, 17, 128, 250);
    for (const ModuleCase& module : allModules()) {
        Pixels expected = filledImage(7, 6, 0, 0, 0);
        if (module.edge == Edge::kRobinson || module.edge == Edge::kKirsch) {
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 7; ++x)
                    if (!isInterior(x, y, 7, 6)) setPixel(expected, 7, x, y, 17, 128, 250);
        }
        EXPECT_EQ(runModule(module, flat, 7, 6), expected) << module.name;
    }
}

TEST(GradientEdgesTest, SobelMarksTheTwoColumnsNextToAStepFrom0To255) {
    const Pixels step = picture({"...###", "...###", "...###", "...###"});
    EXPECT_EQ(runModule(moduleFor(Edge::kSobel), step, 6, 4), picture({"......", "..##..", "..##..", "......"}));
}

// A point of 10 on black: Gx and Gy of each neighbour are 0, 10 or 20; the modes take their sum or one of them.
TEST(GradientEdgesTest, SobelModesTakeBothGradientsOrOne) {
    Pixels point = filledImage(5, 5, 0, 0, 0);
    setPixel(point, 5, 2, 2, 10, 10, 10);
    struct Case {
        int mode;
        std::vector<std::vector<int>> rows;
    };
    const std::vector<Case> cases = {
        {kAll, {{0, 0, 0, 0, 0}, {0, 20, 20, 20, 0}, {0, 20, 0, 20, 0}, {0, 20, 20, 20, 0}, {0, 0, 0, 0, 0}}},
        {kHorizontal, {{0, 0, 0, 0, 0}, {0, 10, 20, 10, 0}, {0, 0, 0, 0, 0}, {0, 10, 20, 10, 0}, {0, 0, 0, 0, 0}}},
        {kVertical, {{0, 0, 0, 0, 0}, {0, 10, 0, 10, 0}, {0, 20, 0, 20, 0}, {0, 10, 0, 10, 0}, {0, 0, 0, 0, 0}}},
        {3, {{0, 0, 0, 0, 0}, {0, 20, 20, 20, 0}, {0, 20, 0, 20, 0}, {0, 20, 20, 20, 0}, {0, 0, 0, 0, 0}}},
        {-1, {{0, 0, 0, 0, 0}, {0, 20, 20, 20, 0}, {0, 20, 0, 20, 0}, {0, 20, 20, 20, 0}, {0, 0, 0, 0, 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(runSobel(point, 5, 5, c.mode, kAutomatic), grey(c.rows)) << "mode " << c.mode;
}

// A step from 0 to 100 gives magnitudes of 400 next to it: Automatic clamps them, Medium halves,
// High quarters, any weight from 1 up shifts by that many bits, and shifts beyond the width of an
// integer give 0 rather than an undefined shift.
TEST(GradientEdgesTest, SobelWeightsShiftTheMagnitudeBeforeItIsClamped) {
    const Pixels step = grey({{0, 0, 0, 100, 100, 100}, {0, 0, 0, 100, 100, 100}, {0, 0, 0, 100, 100, 100}});
    struct Case {
        int weight;
        int value;
    };
    const std::vector<Case> cases = {{kAutomatic, 255}, {kMedium, 200}, {kHigh, 100}, {3, 50}, {8, 1},  {9, 0},
                                     {16, 0},           {31, 0},        {32, 0},      {33, 0}, {64, 0}, {INT_MAX, 0},
                                     {-2, 255},         {INT_MIN, 255}};
    for (const Case& c : cases) {
        const Pixels expected = grey({{0, 0, 0, 0, 0, 0}, {0, 0, c.value, c.value, 0, 0}, {0, 0, 0, 0, 0, 0}});
        EXPECT_EQ(runSobel(step, 6, 3, kAll, c.weight), expected) << "weight " << c.weight;
    }
}

// Low: magnitude x 256 / the largest magnitude of the byte position, rounded down and clamped,
// so the largest gives 255 (from 256). Bytes 0 and 1 have steps of the same shape at different
// heights; byte 2 a different shape.
TEST(GradientEdgesTest, SobelLowScalesEachBytePositionByItsOwnLargestMagnitude) {
    const int rows[3][7] = {{0, 0, 0, 50, 100, 100, 100}, {0, 0, 0, 25, 50, 50, 50}, {0, 0, 0, 30, 100, 100, 100}};
    Pixels image(7 * 3 * 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            for (int b = 0; b < 3; ++b) put(image, 7, x, y, b, rows[b][x]);
    const Pixels out = runSobel(image, 7, 3, kAll, kLow);
    // Magnitudes 4 x (right - left): byte 0 200, 400, 200; byte 1 100, 200, 100; byte 2 120, 400, 280.
    const int expected[3][7] = {{0, 0, 128, 255, 128, 0, 0}, {0, 0, 128, 255, 128, 0, 0}, {0, 0, 76, 255, 179, 0, 0}};
    for (int x = 0; x < 7; ++x) {
        for (int b = 0; b < 3; ++b) {
            EXPECT_EQ(at(out, 7, x, 1, b), expected[b][x]) << "x " << x << " byte " << b;
            EXPECT_EQ(at(out, 7, x, 0, b), 0);
            EXPECT_EQ(at(out, 7, x, 2, b), 0);
        }
    }
    // Without any edge the largest stays 1 and every byte 0.
    EXPECT_EQ(runSobel(filledImage(5, 4, 9, 9, 9), 5, 4, kAll, kLow), filledImage(5, 4, 0, 0, 0));
}

TEST(GradientEdgesTest, SobelParametersDefaultToAllAndAutomatic) {
    ModuleRunner sobel(modules::SobelEdgeCoreDefinition, "Sobel_Edge");
    EXPECT_EQ(sobel.module().readInt("mode", 99), 0);
    EXPECT_EQ(sobel.module().readInt("weight", 99), 0);
    // A text that is no number reads as 0.
    sobel.set("weight", "abc");
    sobel.set("mode", "xyz");
    const Pixels step = picture({"...###", "...###", "...###", "...###"});
    Pixels image = step;
    sobel.run(image, 6, 4);
    EXPECT_EQ(image, runSobel(step, 6, 4, kAll, kAutomatic));
}

TEST(GradientEdgesTest, PrewittMarksBothSidesOfAStepInEitherDirection) {
    const Pixels across = grey({{0, 0, 0, 50, 50, 50}, {0, 0, 0, 50, 50, 50}, {0, 0, 0, 50, 50, 50}});
    EXPECT_EQ(runModule(moduleFor(Edge::kPrewitt), across, 6, 3),
              grey({{0, 0, 0, 0, 0, 0}, {0, 0, 150, 150, 0, 0}, {0, 0, 0, 0, 0, 0}}));
    const Pixels along = grey({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {100, 100, 100}, {100, 100, 100}, {100, 100, 100}});
    EXPECT_EQ(runModule(moduleFor(Edge::kPrewitt), along, 3, 6),
              grey({{0, 0, 0}, {0, 0, 0}, {0, 255, 0}, {0, 255, 0}, {0, 0, 0}, {0, 0, 0}}));
}

// Points at (1, 1) and (4, 4): the first row and column are computed, the last ones are black.
TEST(GradientEdgesTest, RobertsComputesTheFirstRowAndColumnAndClearsTheLast) {
    Pixels image = filledImage(5, 5, 0, 0, 0);
    setPixel(image, 5, 1, 1, 60, 30, 200);
    setPixel(image, 5, 4, 4, 60, 30, 200);
    const Pixels out = runModule(moduleFor(Edge::kRoberts), image, 5, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            const bool marked = (x <= 1 && y <= 1) || (x == 3 && y == 3);
            EXPECT_EQ(pixelAt(out, 5, x, y), marked ? (60u << 16 | 30u << 8 | 200u) : 0u) << x << "," << y;
        }
    }
}

// A point of 15 on 5: 2 x |N + NE - 2C + E - SW| is 40 at the point and 20 where it is N, NE, E
// or SW; the frame keeps its 5.
TEST(GradientEdgesTest, RobinsonRespondsThroughItsKernelAndKeepsTheFrame) {
    Pixels image = filledImage(5, 5, 5, 5, 5);
    setPixel(image, 5, 2, 2, 15, 15, 15);
    EXPECT_EQ(runModule(moduleFor(Edge::kRobinson), image, 5, 5),
              grey({{5, 5, 5, 5, 5}, {5, 0, 0, 20, 5}, {5, 20, 40, 0, 5}, {5, 20, 20, 0, 5}, {5, 5, 5, 5, 5}}));
}

// Across a step of 10 the strongest mask of the bright pixel next to it responds +150 and is kept;
// that of the dark pixel responds -150 and gives 0, so only the bright side is marked. The frame
// keeps the input. Byte 1 steps by 20 (300, clamped), byte 2 not at all.
TEST(GradientEdgesTest, KirschMarksOnlyTheBrightSideAndKeepsTheFrame) {
    struct Case {
        int left, right;
        int markedX;
    };
    for (const Case& c : std::vector<Case>{{0, 1, 3}, {1, 0, 2}}) {
        Pixels image(6 * 5 * 3);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                const int side = x < 3 ? c.left : c.right;
                setPixel(image, 6, x, y, static_cast<unsigned char>(10 * side), static_cast<unsigned char>(20 * side),
                         0);
            }
        const Pixels out = runModule(moduleFor(Edge::kKirsch), image, 6, 5);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 6; ++x) {
                const std::uint32_t want = !isInterior(x, y, 6, 5) ? pixelAt(image, 6, x, y)
                                           : x == c.markedX        ? (150u << 16 | 255u << 8)
                                                                   : 0u;
                EXPECT_EQ(pixelAt(out, 6, x, y), want)
                    << "step " << c.left << "|" << c.right << " at " << x << "," << y;
            }
        }
    }
}

// On a background of 10 a point of 20 in byte 0 gives responses 10 x |kernel weight| over the same
// energy everywhere, so they scale to 7 -> 255, 3 -> 109, 1 -> 36. A point of 50 in byte 1 reaches
// r = 280 >= 256 where it is NW or SE: that ratio of 255 drives byte 1's scale and the other
// responses round to 0. Byte 2 is flat and gives 0.
TEST(GradientEdgesTest, FreiChenScalesEachBytePositionByItsLargestRatio) {
    Pixels image = filledImage(7, 7, 10, 10, 10);
    setPixel(image, 7, 3, 3, 20, 50, 10);
    const Pixels out = runModule(moduleFor(Edge::kFreiChen), image, 7, 7);
    const std::vector<std::vector<int>> byte0 = {{255, 36, 109}, {109, 0, 109}, {109, 36, 255}};
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            const bool near = x >= 2 && x <= 4 && y >= 2 && y <= 4;
            EXPECT_EQ(at(out, 7, x, y, 0), near ? byte0[y - 2][x - 2] : 0) << x << "," << y;
            EXPECT_EQ(at(out, 7, x, y, 1), (x == 2 && y == 2) || (x == 4 && y == 4) ? 255 : 0) << x << "," << y;
            EXPECT_EQ(at(out, 7, x, y, 2), 0) << x << "," << y;
        }
    }
}

TEST(GradientEdgesTest, MaxEdgeTakesTheLargestDifferenceToANeighbour) {
    Pixels image = filledImage(7, 7, 20, 20, 20);
    setPixel(image, 7, 3, 3, 80, 0, 20);
    const Pixels out = runModule(moduleFor(Edge::kMax), image, 7, 7);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            const bool near = std::abs(x - 3) <= 1 && std::abs(y - 3) <= 1;
            EXPECT_EQ(pixelAt(out, 7, x, y), near ? (60u << 16 | 20u << 8) : 0u) << x << "," << y;
        }
    }
}

// ---- Small images -------------------------------------------------------------------------------

// Images of 1 to 7 pixels either way (and none): the plain rule, nothing read or written outside the
// image. Below 3 pixels no pixel has eight neighbours: Robinson and Kirsch leave such images as they
// are, the others make them black (Roberts computes what has a right and a lower neighbour).
TEST(GradientEdgesTest, ImagesOfOneToSevenPixelsFollowTheRule) {
    unsigned seed = 1;
    for (const ModuleCase& module : allModules()) {
        for (int height = 0; height <= 7; ++height) {
            for (int width = 0; width <= 7; ++width) {
                const Pixels image = randomImage(width, height, ++seed);
                const Pixels out = runModule(module, image, width, height);
                EXPECT_EQ(out, plainResult(module.edge, image, width, height))
                    << module.name << " " << width << "x" << height;
                const bool keeps = module.edge == Edge::kRobinson || module.edge == Edge::kKirsch;
                const bool roberts = module.edge == Edge::kRoberts && width >= 2 && height >= 2;
                if ((width < 3 || height < 3) && !roberts) {
                    EXPECT_EQ(out, keeps ? image : Pixels(image.size(), 0))
                        << module.name << " " << width << "x" << height;
                }
            }
        }
    }
}

// ---- Every module against its plain rule --------------------------------------------------------

// Widths from 3 to 40 leave every tail of Sobel's 16-byte blocks; images of only two levels make
// Kirsch's masks tie often.
TEST(GradientEdgesTest, EveryModuleMatchesThePlainRuleOnRandomImages) {
    unsigned seed = 500;
    for (int width = 3; width <= 40; ++width) {
        for (int levels : {256, 2}) {
            const int height = 3 + width % 5;
            const Pixels image = randomImage(width, height, ++seed, levels);
            for (const ModuleCase& module : allModules()) {
                EXPECT_EQ(runModule(module, image, width, height), plainResult(module.edge, image, width, height))
                    << module.name << " " << width << "x" << height << " levels " << levels;
            }
        }
    }
}

TEST(GradientEdgesTest, SobelModesAndWeightsMatchThePlainRuleOnRandomImages) {
    unsigned seed = 900;
    for (int width : {3, 7, 8, 21, 22, 37}) {
        const Pixels image = randomImage(width, 9, ++seed);
        for (int mode : std::vector<int>{kAll, kHorizontal, kVertical}) {
            for (int weight : std::vector<int>{kAutomatic, kLow, kMedium, kHigh, 5, 11, 32, 100}) {
                EXPECT_EQ(runSobel(image, width, 9, mode, weight), plainSobel(image, width, 9, mode, weight))
                    << width << " wide, mode " << mode << " weight " << weight;
            }
        }
    }
}

// The bundled photograph (grey) with its bytes made different: each module against its plain rule.
TEST(GradientEdgesTest, EveryModuleMatchesThePlainRuleOnThePhotograph) {
    const Photo photo = samplePhoto();
    const int width = photo.width, height = photo.height;
    ASSERT_GT(width, 0);
    Pixels image = photo.pixels;
    for (std::size_t i = 0; i < image.size(); i += 3) {
        image[i] = static_cast<unsigned char>(255 - image[i]);
        image[i + 2] = static_cast<unsigned char>(image[i + 2] / 2);
    }
    for (const ModuleCase& module : allModules()) {
        EXPECT_EQ(runModule(module, image, width, height), plainResult(module.edge, image, width, height))
            << module.name;
    }
    for (int mode : std::vector<int>{kHorizontal, kVertical}) {
        for (int weight : std::vector<int>{kLow, kMedium}) {
            EXPECT_EQ(runSobel(image, width, height, mode, weight), plainSobel(image, width, height, mode, weight))
                << "Sobel mode " << mode << " weight " << weight;
        }
    }
}

}  // namespace
}  // namespace oc::testing
