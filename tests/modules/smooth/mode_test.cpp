// Mode: which colour a window gives (the most frequent 15-bit key, the first to reach that count,
// the coarser keys when no 15-bit key repeats, the own colour when nothing repeats), its side
// clamped to 2 ... 32, and the module held to the plain rule on random images and the photograph.
#include <string>
#include <vector>

#include "modules/smooth/statistics_reference.h"

namespace oc::testing {
namespace {

Pixels mode(Pixels image, int width, int height, const char* size) {
    ModuleRunner runner(modules::ModeCoreDefinition, "Mode");
    runner.set("filter_size", size);
    EXPECT_EQ(runner.run(image, width, height), 1);
    return image;
}

// A 3 x 3 image of the colours given row by row; the centre pixel's window is the whole image.
Pixels threeByThree(const std::vector<std::uint32_t>& colours) {
    Pixels image(27);
    for (int i = 0; i < 9; ++i) {
        setPixel(image, 3, i % 3, i / 3, static_cast<unsigned char>(colours[i] >> 16), static_cast<unsigned char>(colours[i] >> 8),
                 static_cast<unsigned char>(colours[i]));
    }
    return image;
}

TEST(ModeTest, DefaultSizeIsThree) {
    ModuleRunner runner(modules::ModeCoreDefinition, "Mode");
    EXPECT_EQ(runner.module().readText("filter_size"), "3");
    Pixels image = fewLevelImage(9, 8, 1, 3);
    const Pixels want = plainMode(image, 9, 8, 3);
    runner.run(image, 9, 8);
    EXPECT_EQ(image, want);
}

// The centre of a 3 x 3 image takes, from its whole-image window:
TEST(ModeTest, TheWindowsMostFrequentKeyGivesTheColour) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> colours;
        std::uint32_t centre;
    };
    const std::vector<Case> cases = {
        {"the colour of the key seen most",
         {0x102030, 0x505050, 0x102030, 0x606060, 0x102030, 0x707070, 0x808080, 0x909090, 0xA0A0A0}, 0x102030},
        // 0x102030 and 0x102437 share their 15-bit key: the pixel where the count reached 3 gives the colour.
        {"the colour of the pixel at which the count was reached",
         {0x102030, 0x505050, 0x102437, 0x606060, 0x102033, 0x707070, 0x808080, 0x909090, 0xA0A0A0}, 0x102033},
        // Two keys reach 2: the one that got there first in row order wins.
        {"the first key to reach the highest count",
         {0x404040, 0x505050, 0x606060, 0x505050, 0x404040, 0x707070, 0x808080, 0x909090, 0xA0A0A0}, 0x505050},
        // No 15-bit key repeats; 0x101010 and 0x181818 share their 12-bit key.
        {"a coarser key when no 15-bit key repeats",
         {0x000000, 0x101010, 0x282828, 0x404040, 0x181818, 0x585858, 0x707070, 0x888888, 0xA0A0A0}, 0x181818},
        // Nothing repeats even with 2 bits per byte: the pixel keeps its own colour.
        {"its own colour when nothing repeats",
         {0x000000, 0x000040, 0x000080, 0x0000C0, 0x004000, 0x004040, 0x004080, 0x0040C0, 0x008000}, 0x004000},
    };
    for (const Case& c : cases) {
        const Pixels out = mode(threeByThree(c.colours), 3, 3, "3");
        EXPECT_EQ(pixelAt(out, 3, 1, 1), c.centre) << c.what;
    }
}

TEST(ModeTest, UniformImagesStayUnchangedAndASpotIsRemoved) {
    const Pixels uniform = filledImage(7, 6, 9, 99, 199);
    EXPECT_EQ(mode(uniform, 7, 6, "3"), uniform);
    EXPECT_EQ(mode(picture({".....", ".....", "..#..", ".....", "....."}), 5, 5, "3"), filledImage(5, 5, 0, 0, 0));
}

TEST(ModeTest, FilterSizeTextsGiveSidesFrom2To32) {
    struct Case {
        const char* text;
        int side;
    };
    const Pixels image = fewLevelImage(41, 37, 5, 2);
    const Pixels thirtyTwo = plainMode(image, 41, 37, 32);
    EXPECT_NE(thirtyTwo, plainMode(image, 41, 37, 31));
    for (const Case& c : std::vector<Case>{{"", 2}, {"0", 2}, {"1", 2}, {"-5", 2}, {"abc", 2}, {"2", 2}, {"5", 5}, {"32", 32},
                                           {"33", 32}, {"2147483647", 32}}) {
        EXPECT_EQ(mode(image, 41, 37, c.text), c.side == 32 ? thirtyTwo : plainMode(image, 41, 37, c.side)) << "\"" << c.text << "\"";
    }
}

TEST(ModeTest, MatchesThePlainRuleOnRandomImagesAndThePhotograph) {
    struct Shape {
        int width, height;
    };
    unsigned seed = 300;
    for (const Shape& shape : std::vector<Shape>{{1, 1}, {1, 7}, {7, 1}, {2, 2}, {5, 4}, {13, 9}, {31, 17}}) {
        for (int levels : {2, 5, 256}) {
            const Pixels image = levels == 256 ? randomImage(shape.width, shape.height, ++seed)
                                               : fewLevelImage(shape.width, shape.height, ++seed, levels);
            for (int side : {2, 3, 4, 7, 12}) {
                EXPECT_EQ(mode(image, shape.width, shape.height, std::to_string(side).c_str()),
                          plainMode(image, shape.width, shape.height, side))
                    << shape.width << "x" << shape.height << " levels " << levels << " size " << side;
            }
        }
    }
    const Photograph photo = bundledPhotograph();
    ASSERT_GT(photo.width, 0) << "data/samples/coins.png";
    EXPECT_EQ(mode(photo.coloured, photo.width, photo.height, "3"), plainMode(photo.coloured, photo.width, photo.height, 3));
}

}  // namespace
}  // namespace oc::testing
