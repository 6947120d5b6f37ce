// Open, Close, TopHat and BottomHat: their counts, symmetry, restriction and differences.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "modules/morphology/morphology_fixtures.h"

namespace oc::testing {
namespace {

using Settings = std::vector<std::pair<const char*, std::string>>;

// Settings are text and are applied in order; the image is taken by value, so each run works on
// its own copy.
Pixels run(const ModuleDefinition& definition, Pixels image, int width, int height, const Settings& settings) {
    ModuleRunner runner(definition, "m");
    for (const auto& [key, value] : settings) runner.set(key, value.c_str());
    EXPECT_EQ(runner.run(image, width, height), 1);
    return image;
}

constexpr int kWidth = 40, kHeight = 30;

// 40 x 30 images with 14 coloured rectangles, the same for the same seed.
Pixels blobs(unsigned seed) { return blobImage(kWidth, kHeight, seed, 14, true); }

// Every object pixel of `inner` is the same pixel of `outer`.
bool containedIn(const Pixels& inner, const Pixels& outer) {
    // Compares the packed colour from pixelAt, so an object pixel of `inner` whose colour differs
    // in `outer` also fails.
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (objectAt(inner, kWidth, x, y) && pixelAt(inner, kWidth, x, y) != pixelAt(outer, kWidth, x, y)) return false;
        }
    }
    return true;
}

TEST(OpenTest, ErodesThenDilatesAndSymmetricalIgnoresTheDilateCount) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        const Pixels image = blobs(seed);
        for (const char* shape : {"0", "2", "4"}) {
            // The reference opening: erode twice, then dilate twice with the same kernal_shape.
            const Pixels eroded = run(modules::ErodeCoreDefinition, image, kWidth, kHeight, {{"count", "2"}, {"kernal_shape", shape}});
            const Pixels opened = run(modules::DilateCoreDefinition, eroded, kWidth, kHeight, {{"count", "2"}, {"kernal_shape", shape}});
            // With symmetrical left at its default, the dilation follows erode_count, so dilate
            // counts of 1, 2 and 7 all match the two-step reference.
            for (const char* dilateCount : {"1", "2", "7"}) {
                EXPECT_EQ(run(modules::OpenMorphCoreDefinition, image, kWidth, kHeight,
                              {{"erode_count", "2"}, {"dilate_count", dilateCount}, {"kernal_shape", shape}}),
                          opened)
                    << seed << " " << shape << " " << dilateCount;
            }
            // With symmetrical 0 the dilate count is used: erode 2, then dilate 5.
            const Pixels separate = run(modules::DilateCoreDefinition, eroded, kWidth, kHeight, {{"count", "5"}, {"kernal_shape", shape}});
            EXPECT_EQ(run(modules::OpenMorphCoreDefinition, image, kWidth, kHeight,
                          {{"erode_count", "2"}, {"dilate_count", "5"}, {"kernal_shape", shape}, {"symmetrical", "0"}}),
                      separate);
        }
    }
}

TEST(CloseTest, DilatesThenErodesWithItsBorderFlag) {
    for (unsigned seed = 5; seed <= 8; ++seed) {
        const Pixels image = blobs(seed);
        for (const char* borders : {"0", "1"}) {
            // The reference closing: three dilations, then three erosions, both with the same
            // border flag.
            const Pixels dilated = run(modules::DilateCoreDefinition, image, kWidth, kHeight, {{"count", "3"}, {"dilate_borders", borders}});
            const Pixels closed = run(modules::ErodeCoreDefinition, dilated, kWidth, kHeight, {{"count", "3"}, {"erode_borders", borders}});
            // erode_count 9 has no effect here, and close_borders stands for both border flags.
            EXPECT_EQ(run(modules::CloseMorphCoreDefinition, image, kWidth, kHeight,
                          {{"dilate_count", "3"}, {"erode_count", "9"}, {"close_borders", borders}}),
                      closed);
        }
    }
}

TEST(OpenCloseTest, CountsAreClampedToOneThrough255) {
    const Pixels image = blobs(9);
    for (const auto* definition : {&modules::OpenMorphCoreDefinition, &modules::CloseMorphCoreDefinition}) {
        const auto withCount = [&](const char* count) {
            return run(*definition, image, kWidth, kHeight,
                       {{"erode_count", count}, {"dilate_count", count}, {"symmetrical", "0"}, {"kernal_shape", "0"}});
        };
        // Counts of 0, negative or empty act as 1, and counts above 255 act as 255.
        EXPECT_EQ(withCount("0"), withCount("1"));
        EXPECT_EQ(withCount("-40"), withCount("1"));
        EXPECT_EQ(withCount(""), withCount("1"));
        EXPECT_EQ(withCount("100000"), withCount("255"));
        // Counts 1 and 2 must differ on this image, so the clamping checks above cannot pass by
        // chance.
        EXPECT_NE(withCount("1"), withCount("2"));
    }
}

// Every object pixel of `inner` is an object pixel of `outer`.
bool objectsWithin(const Pixels& inner, const Pixels& outer) {
    // Unlike containedIn, only whether a pixel is object is compared, not its colour.
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (objectAt(inner, kWidth, x, y) && !objectAt(outer, kWidth, x, y)) return false;
        }
    }
    return true;
}

TEST(OpenTest, RestrictedDilationGivesBackOnlyFormerObjectPixels) {
    for (unsigned seed = 10; seed <= 13; ++seed) {
        const Pixels image = blobs(seed);
        const Settings settings = {{"erode_count", "1"}, {"dilate_count", "4"}, {"symmetrical", "0"}, {"kernal_shape", "0"}};
        Settings restricted = settings;
        restricted.push_back({"restrict_dilation", "1"});
        // Erode 1, then dilate 4: unrestricted, the dilation spreads past the original objects;
        // restricted, every object pixel it keeps was one in the input.
        const Pixels free = run(modules::OpenMorphCoreDefinition, image, kWidth, kHeight, settings);
        const Pixels kept = run(modules::OpenMorphCoreDefinition, image, kWidth, kHeight, restricted);
        EXPECT_TRUE(objectsWithin(kept, image));
        EXPECT_FALSE(objectsWithin(free, image));
    }
}

// Close with restrict_dilation spares the pixels that were object before: with close_borders on,
// objects touching the edge keep their edge pixels.
TEST(CloseTest, RestrictionSparesFormerObjectPixelsFromTheErosion) {
    for (unsigned seed = 14; seed <= 17; ++seed) {
        const Pixels image = blobs(seed);
        const Settings settings = {{"dilate_count", "2"}, {"close_borders", "1"}, {"kernal_shape", "0"}};
        Settings restricted = settings;
        restricted.push_back({"restrict_dilation", "1"});
        const Pixels closed = run(modules::CloseMorphCoreDefinition, image, kWidth, kHeight, settings);
        const Pixels spared = run(modules::CloseMorphCoreDefinition, image, kWidth, kHeight, restricted);
        // Restricted, every input object pixel keeps its colour; unrestricted, at least one
        // differs; and each object pixel of the plain closing also appears unchanged in the
        // restricted one.
        EXPECT_TRUE(containedIn(image, spared));
        EXPECT_FALSE(containedIn(image, closed));
        EXPECT_TRUE(containedIn(closed, spared));
    }
}

// A 20 x 14 black image holding an 8 x 8 square at x 2..9, y 3..10 and a one-pixel-wide line at x
// 14, y 2..11, both in the given colour.
Pixels thinLineAndThickSquare(unsigned char b0, unsigned char b1, unsigned char b2) {
    Pixels image = filledImage(20, 14, 0, 0, 0);
    for (int y = 3; y <= 10; ++y)
        for (int x = 2; x <= 9; ++x) setPixel(image, 20, x, y, b0, b1, b2);
    for (int y = 2; y <= 11; ++y) setPixel(image, 20, 14, y, b0, b1, b2);
    return image;
}

TEST(TopHatTest, KeepsWhatTheOpeningRemovesInWhite) {
    for (const auto& colour : std::vector<std::array<unsigned char, 3>>{{255, 255, 255}, {0, 200, 0}, {0, 0, 9}}) {
        // An opening with count 1 removes the line but not the square; the output is white
        // 0xFFFFFF on the line and black elsewhere, even for the dim colour {0, 0, 9}.
        const Pixels out = run(modules::TopHatCoreDefinition, thinLineAndThickSquare(colour[0], colour[1], colour[2]), 20, 14, {{"count", "1"}});
        for (int y = 0; y < 14; ++y) {
            for (int x = 0; x < 20; ++x) {
                const bool line = x == 14 && y >= 2 && y <= 11;
                EXPECT_EQ(pixelAt(out, 20, x, y), line ? 0xFFFFFFu : 0u) << x << "," << y;
            }
        }
    }
}

// Objects thicker than 2 x count survive the opening whole: nothing is left, whatever their colour
// (byte 0 is 0 in green objects).
TEST(TopHatTest, ThickObjectsGiveABlackImage) {
    // The square is 8 x 16 and the rectangle 10 x 7, both thicker than 6, which is twice the
    // largest count.
    for (const char* count : {"1", "2", "3"}) {
        for (const auto& colour : std::vector<std::array<unsigned char, 3>>{{255, 255, 255}, {0, 255, 0}}) {
            Pixels image = filledImage(30, 24, 0, 0, 0);
            for (int y = 4; y < 20; ++y)
                for (int x = 4; x < 12; ++x) setPixel(image, 30, x, y, colour[0], colour[1], colour[2]);
            for (int y = 10; y < 17; ++y)
                for (int x = 16; x < 26; ++x) setPixel(image, 30, x, y, colour[0], colour[1], colour[2]);
            EXPECT_EQ(run(modules::TopHatCoreDefinition, image, 30, 24, {{"count", count}}), filledImage(30, 24, 0, 0, 0)) << count;
        }
    }
}

// The closing of a square with a one-pixel hole fills the hole; where it removes object pixels near
// the black edge the difference is 0, not a wrapped byte.
TEST(BottomHatTest, KeepsWhatTheClosingAddsAndNeverWraps) {
    // An 8 x 8 square of colour (0, 90, 0) with a black hole punched at (5,5).
    Pixels image = filledImage(12, 12, 0, 0, 0);
    for (int y = 2; y <= 9; ++y)
        for (int x = 2; x <= 9; ++x) setPixel(image, 12, x, y, 0, 90, 0);
    setPixel(image, 12, 5, 5, 0, 0, 0);
    Pixels expected = filledImage(12, 12, 0, 0, 0);
    setPixel(expected, 12, 5, 5, 255, 255, 255);
    // Closing with count 1 fills the hole, so only (5,5) shows, in white.
    EXPECT_EQ(run(modules::BottomHatCoreDefinition, image, 12, 12, {{"count", "1"}}), expected);
    // For an all-white image the result is black for every count, including -3 and 300.
    const Pixels white = filledImage(12, 12, 255, 255, 255);
    for (const char* count : {"1", "4", "-3", "300"}) {
        EXPECT_EQ(run(modules::BottomHatCoreDefinition, white, 12, 12, {{"count", count}}), filledImage(12, 12, 0, 0, 0)) << count;
    }
}

// Out-of-range lists leave the image unchanged; tiny images too; nothing outside the image is
// touched (sanitizers in CI).
TEST(OpenCloseHatTest, SmallImagesAndSettingsOutOfBounds) {
    unsigned seed = 60;
    for (int width = 1; width <= 6; ++width) {
        for (int height = 1; height <= 6; ++height) {
            const Pixels image = blobImage(width, height, ++seed, 3, true);
            for (const auto* definition : {&modules::OpenMorphCoreDefinition, &modules::CloseMorphCoreDefinition}) {
                // Shape and direction values of -1 and 7 leave the image unchanged; 3 is run too,
                // but its result is not checked.
                for (const char* list : {"-1", "3", "7"}) {
                    const Pixels byShape = run(*definition, image, width, height, {{"kernal_shape", list}});
                    const Pixels byDirection = run(*definition, image, width, height, {{"direction", list}, {"restrict_dilation", "1"}});
                    if (std::string(list) != "3") {
                        EXPECT_EQ(byShape, image);
                        EXPECT_EQ(byDirection, image);
                    }
                }
                // The count texts cover empty, non-numeric and int-limit values; with both border
                // flags on, only the small-image case is checked.
                for (const char* count : {"", "x", "-5", "0", "2", "2147483647"}) {
                    const Pixels out = run(*definition, image, width, height,
                                           {{"erode_count", count}, {"dilate_count", count}, {"symmetrical", "0"}, {"open_borders", "1"}, {"close_borders", "1"}});
                    // Images with a side of 2 or less are returned unchanged for every count text.
                    if (width <= 2 || height <= 2) {
                        EXPECT_EQ(out, image);
                    }
                }
            }
            for (const auto* definition : {&modules::TopHatCoreDefinition, &modules::BottomHatCoreDefinition}) {
                for (const char* count : {"", "x", "-5", "0", "2", "2147483647"}) {
                    const Pixels out = run(*definition, image, width, height, {{"count", count}});
                    // Top-hat and bottom-hat outputs hold only black and white pixels: each
                    // pixel's three bytes are equal and either 0 or 255.
                    for (std::size_t i = 0; i < out.size(); i += 3) {
                        EXPECT_TRUE(out[i] == 0 || out[i] == 255);
                        EXPECT_TRUE(out[i] == out[i + 1] && out[i] == out[i + 2]);
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace oc::testing
