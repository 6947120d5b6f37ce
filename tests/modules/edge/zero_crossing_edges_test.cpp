// LoG_Edge, DoG_Edge and DoB_Edge: exact pictures on small fixtures, the faults their rules guard
// against, and the modules held to plain versions of their rules on varied images and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "modules/edge/edge_map_reference.h"

namespace oc::testing {
namespace {

// Runs `definition` with the settings given (key, text) on a copy of the image.
Pixels runWith(const ModuleDefinition& definition, const char* name,
               const std::vector<std::pair<const char*, const char*>>& settings, Pixels image, int width, int height) {
    ModuleRunner runner(definition, name);
    for (const auto& [key, value] : settings) runner.set(key, value);
    EXPECT_EQ(runner.run(image, width, height), 1);
    return image;
}

Pixels logEdge(const char* size, const char* theta, const Pixels& image, int width, int height) {
    return runWith(modules::LoGEdgeCoreDefinition, "LoG_Edge", {{"filter_size", size}, {"theta", theta}}, image, width,
                   height);
}

Pixels dogEdge(const char* size, const char* theta, const char* size2, const char* theta2, const Pixels& image,
               int width, int height) {
    return runWith(modules::DoGEdgeCoreDefinition, "DoG_Edge",
                   {{"filter_size", size}, {"theta", theta}, {"filter_size_2", size2}, {"theta_2", theta2}}, image,
                   width, height);
}

Pixels dobEdge(const char* size, const char* size2, const Pixels& image, int width, int height) {
    return runWith(modules::DoBEdgeCoreDefinition, "DoB_Edge", {{"filter_size", size}, {"filter_size_2", size2}}, image,
                   width, height);
}

// Rows of the picture: '#' white pixel, '.' black, '?' anything else.
TEST(EdgeMapDefaults, AreTheCatalogOnes) {
    const std::pair<const ModuleDefinition*, std::vector<std::pair<const char*, const char*>>> cases[] = {
        {&modules::LoGEdgeCoreDefinition, {{"filter_size", "3"}, {"theta", "0.45"}}},
        {&modules::DoGEdgeCoreDefinition, {{"filter_size", "5"}, {"theta", "1.0"}, {"filter_size_2", "6"}, {"theta_2", "1.6"}}},
        {&modules::DoBEdgeCoreDefinition, {{"filter_size", "5"}, {"filter_size_2", "30"}}},
    };
    for (const auto& [definition, defaults] : cases) {
        ModuleRunner runner(*definition, definition->className);
        for (const auto& [key, text] : defaults) EXPECT_EQ(runner.module().readText(key), text) << key;
    }
}

// ---- LoG_Edge ------------------------------------------------------------------------------------

// A bright dot: the window centred on it has the kernel's negative centre, the windows centred on
// its eight neighbours positive values. Each window's response sits at its top-left pixel, so the
// ring of crossings surrounds the pixel floor(n/2) up and left of the dot. Sizes 4 and 5 use the
// same 5 x 5 window, whose outer ring of weights is too small to give a response.
TEST(LoGEdge, ResponsesLieHalfTheSizeUpAndLeft) {
    Pixels image(13 * 13 * 3, 0);
    setPixel(image, 13, 7, 6, 255, 255, 255);
    for (const auto& [size, shift] : {std::pair{"3", 1}, std::pair{"4", 2}, std::pair{"5", 2}}) {
        std::vector<std::string> expected(13, std::string(13, '.'));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx != 0 || dy != 0) expected[6 - shift + dy][7 - shift + dx] = '#';
        EXPECT_EQ(whitePixels(logEdge(size, "0.45", image, 13, 13), 13, 13), expected) << size;
    }
}

// No kernel without a sigma: 0, an empty or unreadable text, or one that is not finite.
TEST(LoGEdge, SigmaZeroOrNotFiniteGivesBlack) {
    const Pixels image = blobPixels(20, 16, 3);
    ASSERT_NE(logEdge("3", "0.45", image, 20, 16), Pixels(image.size(), 0));
    for (const char* theta : {"0", "", "abc", "inf", "-inf", "nan", "1e39", "[0/0]"}) {
        EXPECT_EQ(logEdge("5", theta, image, 20, 16), Pixels(image.size(), 0)) << theta;
    }
}

// With sigma 0.1 the centre weight is about -3183: a row of values 1..255 gives responses far below
// -32767. Saturated they stay negative and nothing crosses; wrapped into 16 bits some would turn
// positive beside negative ones and draw false crossings.
TEST(LoGEdge, ResponsesSaturateInsteadOfWrapping) {
    constexpr int kWidth = 260, kHeight = 5;
    Pixels image(kWidth * kHeight * 3, 0);
    for (int x = 1; x <= 255; ++x) setPixel(image, kWidth, x, 2, x, x, x);
    const double s = 0.1f;
    const float centre = static_cast<float>(-1.0 / (std::numbers::pi * s * s * s * s));
    bool wrappingWouldCross = false;
    for (int v = 2; v <= 255; ++v) {
        const auto wrapped = [&](int value) { return static_cast<std::int16_t>(static_cast<std::int32_t>(centre * value)); };
        wrappingWouldCross |= (wrapped(v) > 0 && wrapped(v - 1) < 0) || (wrapped(v) < 0 && wrapped(v - 1) > 0);
    }
    ASSERT_TRUE(wrappingWouldCross);
    EXPECT_EQ(logEdge("3", "0.1", image, kWidth, kHeight), Pixels(image.size(), 0));
}

// An even size takes one more tap and equals the next odd size, also on images just too narrow for
// the window.
TEST(LoGEdge, EvenSizeTakesTheNextOddSide) {
    for (const auto& [even, odd] : {std::pair{"4", "5"}, std::pair{"8", "9"}, std::pair{"30", "31"}, std::pair{"32", "31"}}) {
        for (const int width : {std::atoi(odd) - 1, std::atoi(odd), 40}) {
            const Pixels image = blobPixels(width, 37, 8);
            EXPECT_EQ(logEdge(even, "1.2", image, width, 37), logEdge(odd, "1.2", image, width, 37)) << even << " " << width;
        }
    }
}

TEST(LoGEdge, FollowsThePlainRule) {
    struct Case {
        const char* size;
        const char* theta;
    };
    const Case cases[] = {{"3", "0.45"}, {"4", "0.8"}, {"5", "1"}, {"7", "1.4"}, {"9", "-2"}, {"31", "4"}, {"1", "0.6"}};
    for (unsigned seed = 1; seed <= 2; ++seed) {
        const int width = 33 + static_cast<int>(seed), height = 34 + static_cast<int>(seed) * 3;
        for (const Pixels& image : {blobPixels(width, height, seed), randomPixels(width, height, seed)}) {
            for (const Case& c : cases) {
                EXPECT_EQ(logEdge(c.size, c.theta, image, width, height),
                          referenceLoG(image, width, height, std::atoi(c.size), std::stof(c.theta)))
                    << c.size << " " << c.theta;
            }
        }
    }
    const Photo photo = samplePhoto();
    ASSERT_GT(photo.width, 0);
    for (const Case& c : {Case{"3", "0.45"}, Case{"6", "1.5"}}) {
        EXPECT_EQ(logEdge(c.size, c.theta, photo.pixels, photo.width, photo.height),
                  referenceLoG(photo.pixels, photo.width, photo.height, std::atoi(c.size), std::stof(c.theta)));
    }
}

// ---- DoG_Edge ------------------------------------------------------------------------------------

// A vertical step from 0 to 255 between columns 7 and 8. With 5 and 7 odd taps the narrower blur
// is darker than the wider one on the dark side and brighter on the bright side: column 8 is
// marked. The interior of a blur is shifted by 10 without renormalising, so where the second
// blur's columns pass from renormalised border rows to the interior (rows 2 and 9) it is one level
// darker and its difference to the first turns -1 on column 11, marking column 10 beside it.
// With the defaults the second kernel keeps 6 of its 7 weights, which sum to 908 of 1024: away from
// the renormalised border rows the wider blur is so much darker that no difference on the bright
// side is negative, and only the border rows, where it is renormalised, cross.
TEST(DoGEdge, StepPictures) {
    Pixels image(16 * 12 * 3);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            const unsigned char v = x >= 8 ? 255 : 0;
            setPixel(image, 16, x, y, v, v, v);
        }
    const std::vector<std::string> oddTaps = {
        "................", "........#.#.....", "........#.#.....", "........#.#.....",
        "........#.......", "........#.......", "........#.......", "........#.......",
        "........#.#.....", "........#.#.....", "........#.#.....", "................"};
    EXPECT_EQ(whitePixels(dogEdge("5", "1.0", "7", "1.6", image, 16, 12), 16, 12), oddTaps);
    const std::vector<std::string> defaults = {
        "................", ".......#.....#..", ".......#.....#..", ".......#.....##.",
        "................", "................", "................", "................",
        "................", ".......#........", ".......#........", "................"};
    EXPECT_EQ(whitePixels(dogEdge("5", "1.0", "6", "1.6", image, 16, 12), 16, 12), defaults);
}

TEST(DoGEdge, FollowsThePlainRule) {
    struct Case {
        const char* size;
        const char* theta;
        const char* size2;
        const char* theta2;
    };
    // Even sizes keep the first k of 2 floor(k/2) + 1 weights; sizes are clamped to 3..31; a sigma
    // that is not a positive number gives the identity [1024].
    const Case cases[] = {{"5", "1.0", "6", "1.6"}, {"3", "0.5", "9", "3"},   {"4", "1", "8", "2"},
                          {"31", "5", "2", "1"},     {"40", "9", "-1", "0"},  {"7", "nan", "7", "2"},
                          {"6", "2", "6", "1e30"}};
    for (unsigned seed = 1; seed <= 2; ++seed) {
        const int width = 29 + static_cast<int>(seed) * 5, height = 26 + static_cast<int>(seed);
        for (const Pixels& image : {blobPixels(width, height, seed), randomPixels(width, height, seed)}) {
            for (const Case& c : cases) {
                EXPECT_EQ(dogEdge(c.size, c.theta, c.size2, c.theta2, image, width, height),
                          referenceDoG(image, width, height, std::atoi(c.size), std::stod(c.theta), std::atoi(c.size2),
                                       std::stod(c.theta2)))
                    << c.size << " " << c.theta << " " << c.size2 << " " << c.theta2;
            }
        }
    }
    const Photo photo = samplePhoto();
    ASSERT_GT(photo.width, 0);
    EXPECT_EQ(dogEdge("5", "1.0", "6", "1.6", photo.pixels, photo.width, photo.height),
              referenceDoG(photo.pixels, photo.width, photo.height, 5, 1.0, 6, 1.6));
}

// ---- DoB_Edge ------------------------------------------------------------------------------------

// Sizes 1 and 3 on a step between columns 4 and 5: the 3-wide mean is 30 on column 4 (sign -1) and
// 60 on column 5 (sign +1), so column 5 is marked on the rows where the 3 x 3 box fits.
TEST(DoBEdge, StepIsMarkedWhereTheMeansCross) {
    Pixels image(10 * 7 * 3);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x) {
            const unsigned char v = x >= 5 ? 90 : 0;
            setPixel(image, 10, x, y, v, v, v);
        }
    std::vector<std::string> expected(7, std::string(10, '.'));
    for (int y = 1; y <= 5; ++y) expected[y][5] = '#';
    EXPECT_EQ(whitePixels(dobEdge("1", "3", image, 10, 7), 10, 7), expected);
}

// An even box has its extra row and column before the pixel, as the box filters place windows: a
// 4-box covers x - 2 .. x + 1, so it fits at column 6 of an 8-wide image and its mean there (50,
// over columns 4..7) is below the pixel's 100. Placed the other way it would not fit at column 6
// and nothing would be marked.
TEST(DoBEdge, EvenBoxHasItsExtraRowAndColumnBefore) {
    Pixels image(8 * 8 * 3);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const unsigned char v = x >= 6 ? 100 : 0;
            setPixel(image, 8, x, y, v, v, v);
        }
    std::vector<std::string> expected(8, std::string(8, '.'));
    for (int y = 2; y <= 6; ++y) expected[y][6] = '#';
    EXPECT_EQ(whitePixels(dobEdge("1", "4", image, 8, 8), 8, 8), expected);
}

TEST(DoBEdge, FollowsThePlainRule) {
    const std::pair<const char*, const char*> cases[] = {{"5", "30"}, {"1", "2"}, {"3", "4"}, {"8", "3"}, {"6", "6"},
                                                         {"0", "-4"}, {"2", "1001"}};
    for (unsigned seed = 1; seed <= 2; ++seed) {
        const int width = 41 + static_cast<int>(seed) * 3, height = 36 + static_cast<int>(seed) * 2;
        for (const Pixels& image : {blobPixels(width, height, seed), randomPixels(width, height, seed)}) {
            for (const auto& [size, size2] : cases) {
                EXPECT_EQ(dobEdge(size, size2, image, width, height),
                          referenceDoB(image, width, height, std::atoi(size), std::atoi(size2)))
                    << size << " " << size2;
            }
        }
    }
    const Photo photo = samplePhoto();
    ASSERT_GT(photo.width, 0);
    EXPECT_EQ(dobEdge("5", "30", photo.pixels, photo.width, photo.height),
              referenceDoB(photo.pixels, photo.width, photo.height, 5, 30));
}

// A frame of more than 2^32 / 255 white pixels: its integral sums pass 2^32 near the end. The
// bottom-right corner, where they have wrapped, still gives the marks a small image of the same
// corner gives (compared away from the small image's top and left, where its boxes stop fitting).
TEST(DoBEdge, LargeFrameSumsStayExact) {
    constexpr int kWidth = 4200, kHeight = 4020, kCorner = 100, kMargin = 35;
    ASSERT_GT(std::int64_t{kWidth} * kHeight * 255, std::int64_t{1} << 32);
    const Pixels pattern = blobPixels(kCorner, kCorner, 21);
    Pixels frame(static_cast<std::size_t>(kWidth) * kHeight * 3, 255);
    for (int y = 0; y < kCorner; ++y)
        for (int x = 0; x < kCorner; ++x)
            for (int b = 0; b < 3; ++b)
                frame[byteAt(kWidth, kWidth - kCorner + x, kHeight - kCorner + y, b)] = pattern[byteAt(kCorner, x, y, b)];
    const Pixels result = dobEdge("5", "30", frame, kWidth, kHeight);
    const Pixels expected = referenceDoB(pattern, kCorner, kCorner, 5, 30);
    for (int y = kMargin; y < kCorner; ++y)
        for (int x = kMargin; x < kCorner; ++x)
            ASSERT_EQ(pixelAt(result, kWidth, kWidth - kCorner + x, kHeight - kCorner + y), pixelAt(expected, kCorner, x, y))
                << x << "," << y;
}

// ---- Bad input -----------------------------------------------------------------------------------

// Images of 1 to 7 pixels either way with sizes 0, negative, even, huge, empty or unreadable and
// sigmas of 0, huge or not a number: the plain rules hold (images under 3 pixels either way have no
// interior and turn black), and nothing is read or written outside the buffers.
TEST(EdgeMapBadInput, SmallImagesAndOddSettings) {
    const char* sizes[] = {"0", "-3", "4", "2147483647", "-2147483648", "", "abc", "1"};
    const char* thetas[] = {"0", "1e30", "nan", "0.45", "-1"};
    for (int width = 1; width <= 7; ++width)
        for (int height = 1; height <= 7; ++height) {
            const Pixels image = randomPixels(width, height, width * 8 + height);
            for (const char* size : sizes) {
                SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " size " + size);
                const int n = std::atoi(size);
                for (const char* theta : thetas) {
                    const double sigma = std::strtod(theta, nullptr);
                    EXPECT_EQ(logEdge(size, theta, image, width, height),
                              referenceLoG(image, width, height, n, static_cast<float>(sigma)))
                        << theta;
                    EXPECT_EQ(dogEdge(size, theta, "6", theta, image, width, height),
                              referenceDoG(image, width, height, n, sigma, 6, sigma))
                        << theta;
                }
                EXPECT_EQ(dobEdge(size, "30", image, width, height), referenceDoB(image, width, height, n, 30));
                EXPECT_EQ(dobEdge("2", size, image, width, height), referenceDoB(image, width, height, 2, n));
            }
        }
}

}  // namespace
}  // namespace oc::testing
