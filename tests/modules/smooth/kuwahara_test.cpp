// Kuwahara: which neighbouring window a pixel takes its mean colour from (the smallest range of
// intensities, ties in a fixed order), the untouched border and small images, and the module held
// to the plain rule on random images and the photograph.
#include <vector>

#include "modules/smooth/statistics_reference.h"

namespace oc::testing {
namespace {

Pixels kuwahara(Pixels image, int width, int height) {
    ModuleRunner runner(modules::KuwaharaCoreDefinition, "Kuwahara");
    EXPECT_EQ(runner.run(image, width, height), 1);
    return image;
}

// In a 7 x 7 image only the centre (3, 3) is at least 3 pixels from every edge.
TEST(KuwaharaTest, OnlyPixelsThreeFromEveryEdgeChange) {
    const Pixels image = randomImage(7, 7, 1);
    const Pixels out = kuwahara(image, 7, 7);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            if (x != 3 || y != 3) {
                EXPECT_EQ(pixelAt(out, 7, x, y), pixelAt(image, 7, x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(out, plainKuwahara(image, 7, 7));
}

TEST(KuwaharaTest, ImagesUnderSevenPixelsWideOrHighStayUnchanged) {
    struct Shape {
        int width, height;
    };
    for (const Shape& s : std::vector<Shape>{{1, 1}, {1, 9}, {9, 1}, {6, 12}, {12, 6}, {6, 6}}) {
        const Pixels image = randomImage(s.width, s.height, 2);
        EXPECT_EQ(kuwahara(image, s.width, s.height), image) << s.width << "x" << s.height;
    }
}

// The centre (3, 3) of a 7 x 7 image of 65 in which each of the four diagonal windows has a 2 x 2
// block of pixels of its own: the block's first pixel set to `peak`, or the whole block when
// `whole`. A window's range is then 3 x (peak - 65); a whole block of 69 gives the mean
// (5 x 65 + 4 x 69) / 9 = 66.78, rounded down to 66, and a single 69 gives 65.
struct Block {
    unsigned char peak;
    bool whole;
};

Pixels fourBlocks(const std::vector<Block>& blocks) {
    Pixels image = filledImage(7, 7, 65, 65, 65);
    const int corners[4][2] = {{1, 1}, {4, 1}, {1, 4}, {4, 4}};  // top-left, top-right, bottom-left, bottom-right
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < (blocks[i].whole ? 4 : 1); ++k) {
            const unsigned char v = blocks[i].peak;
            setPixel(image, 7, corners[i][0] + k % 2, corners[i][1] + k / 2, v, v, v);
        }
    }
    return image;
}

TEST(KuwaharaTest, TakesTheMeanOfTheMostUniformDiagonalWindowTheFirstOnTies) {
    struct Case {
        const char* what;
        std::vector<Block> blocks;
        unsigned char centre;
    };
    const std::vector<Case> cases = {
        {"four ties: the top-left, mean rounded down", {{69, true}, {69, false}, {69, false}, {69, false}}, 66},
        {"three ties: the top-right", {{70, false}, {69, true}, {69, false}, {69, false}}, 66},
        {"two ties: the bottom-left before the bottom-right", {{70, true}, {70, true}, {69, false}, {69, true}}, 65},
        {"the smallest range whatever its place", {{70, false}, {70, false}, {70, false}, {69, true}}, 66},
        {"one flat window", {{200, true}, {70, true}, {66, true}, {65, false}}, 65},
    };
    for (const Case& c : cases) {
        const Pixels image = fourBlocks(c.blocks);
        const Pixels out = kuwahara(image, 7, 7);
        EXPECT_EQ(pixelAt(out, 7, 3, 3), c.centre * 0x010101u) << c.what;
        EXPECT_EQ(out, plainKuwahara(image, 7, 7)) << c.what;
    }
}

TEST(KuwaharaTest, MatchesThePlainRuleOnRandomImagesAndThePhotograph) {
    struct Shape {
        int width, height;
    };
    unsigned seed = 500;
    for (const Shape& s : std::vector<Shape>{{7, 7}, {8, 7}, {7, 9}, {13, 9}, {31, 17}, {64, 10}}) {
        for (const Pixels& image : {randomImage(s.width, s.height, ++seed), fewLevelImage(s.width, s.height, ++seed, 2)}) {
            EXPECT_EQ(kuwahara(image, s.width, s.height), plainKuwahara(image, s.width, s.height)) << s.width << "x" << s.height;
        }
    }
    const Photograph photo = bundledPhotograph();
    ASSERT_GT(photo.width, 0) << "data/samples/coins.png";
    for (const Pixels* image : {&photo.grey, &photo.coloured}) {
        EXPECT_EQ(kuwahara(*image, photo.width, photo.height), plainKuwahara(*image, photo.width, photo.height));
    }
}

}  // namespace
}  // namespace oc::testing
