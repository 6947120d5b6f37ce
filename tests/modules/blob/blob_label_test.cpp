// Blob_Label: painting by palette slot in order of first pixel, the count, and its limits.
#include <set>

#include "modules/blob/labeling.h"
#include "modules/blob/module_runner.h"

namespace oc::testing {
namespace {

constexpr std::uint32_t kColor0 = 0xFEFE00, kColor1 = 0xFE00FE, kColor2 = 0x00FEFE;

class BlobLabelTest : public ::testing::Test {
protected:
    ModuleRunner label{modules::BlobLabelCoreDefinition, "Blob_Label"};
};

TEST_F(BlobLabelTest, BlackImageHasNoBlobs) {
    Pixels image = filledImage(6, 5, 0, 0, 0);
    EXPECT_EQ(label.run(image, 6, 5), 1);
    EXPECT_EQ(variableInt("BLOB_COUNT"), 0);
    EXPECT_EQ(image, filledImage(6, 5, 0, 0, 0));
}

TEST_F(BlobLabelTest, WhiteImageIsOneBlobInsideABlackFrame) {
    Pixels image = filledImage(5, 4, 255, 255, 255);
    label.run(image, 5, 4);
    EXPECT_EQ(variableInt("BLOB_COUNT"), 1);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            const bool frame = x == 0 || y == 0 || x == 4 || y == 3;
            EXPECT_EQ(pixelAt(image, 5, x, y), frame ? 0u : kColor0) << x << "," << y;
        }
    }
}

TEST_F(BlobLabelTest, BlobsArePaintedInOrderOfTheirFirstPixel) {
    // A small blob first in scan order, a large U-shaped blob whose arms meet lower down, squares
    // touching at a corner (one blob), and a white and a grey square sharing an edge (two blobs).
    Pixels image = picture({
        "...........",
        "........#..",
        ".#.#.......",
        ".#.#.##....",
        ".###.##....",
        ".......#...",
        ".##gg......",
        "...........",
    });
    label.run(image, 11, 8);
    EXPECT_EQ(variableInt("BLOB_COUNT"), 5);
    EXPECT_EQ(pixelAt(image, 11, 8, 1), kColor0);
    EXPECT_EQ(pixelAt(image, 11, 1, 2), kColor1);
    EXPECT_EQ(pixelAt(image, 11, 3, 2), kColor1);  // the arm met second keeps the first arm's colour
    EXPECT_EQ(pixelAt(image, 11, 2, 4), kColor1);
    EXPECT_EQ(pixelAt(image, 11, 5, 3), kColor2);
    EXPECT_EQ(pixelAt(image, 11, 7, 5), kColor2);
    std::vector<unsigned char> table(8 * 3);
    blob::buildLabelPalette(table.data(), table.size());
    EXPECT_EQ(pixelAt(image, 11, 1, 6), blob::colorKey(&table[9]));
    EXPECT_EQ(pixelAt(image, 11, 3, 6), blob::colorKey(&table[12]));
    EXPECT_EQ(pixelAt(image, 11, 0, 0), 0u);
}

TEST_F(BlobLabelTest, TinyImagesCountNothing) {
    for (auto [width, height] : {std::pair{1, 1}, {1, 6}, {6, 1}, {2, 2}, {2, 5}}) {
        Pixels image = filledImage(width, height, 200, 100, 50);
        EXPECT_EQ(label.run(image, width, height), 1);
        EXPECT_EQ(variableInt("BLOB_COUNT"), 0);
        EXPECT_EQ(image, filledImage(width, height, 0, 0, 0));  // the whole image is frame
    }
    Pixels image = filledImage(3, 3, 200, 100, 50);
    label.run(image, 3, 3);
    EXPECT_EQ(variableInt("BLOB_COUNT"), 1);
    EXPECT_EQ(pixelAt(image, 3, 1, 1), kColor0);
}

// Isolated pixels on a grid of step 2: more blobs than labels.
TEST_F(BlobLabelTest, NoiseBeyondTheLabelLimitRepeatsColorsAndLeavesTheRestUnpainted) {
    const int width = 402, height = 402;  // 200 x 200 = 40000 blobs
    Pixels image = filledImage(width, height, 0, 0, 0);
    for (int y = 1; y < height - 1; y += 2)
        for (int x = 1; x < width - 1; x += 2) setPixel(image, width, x, y, 255, 255, 255);
    label.run(image, width, height);
    EXPECT_EQ(variableInt("BLOB_COUNT"), 32766);
    auto blobAt = [&](int index) { return pixelAt(image, width, 1 + 2 * (index % 200), 1 + 2 * (index / 200)); };
    EXPECT_EQ(blobAt(0), kColor0);
    EXPECT_EQ(blobAt(8192), kColor0);
    EXPECT_EQ(blobAt(8193), kColor1);
    EXPECT_NE(blobAt(8191), kColor0);
    EXPECT_NE(blobAt(32765), 0xFFFFFFu);
    EXPECT_EQ(blobAt(32766), 0xFFFFFFu);  // no label left
    EXPECT_EQ(blobAt(39999), 0xFFFFFFu);
}

TEST_F(BlobLabelTest, ReleaseDeletesTheCount) {
    Pixels image = filledImage(4, 4, 255, 255, 255);
    label.run(image, 4, 4);
    EXPECT_TRUE(variableExists("BLOB_COUNT"));
    label.module().release();
    EXPECT_FALSE(variableExists("BLOB_COUNT"));
}

}  // namespace
}  // namespace oc::testing
