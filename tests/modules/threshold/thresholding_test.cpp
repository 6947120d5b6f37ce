// The weak-pixel linking shared by the hysteresis thresholds, and pixel sums: their counts and grey values.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "modules/fast_and_plain.h"
#include "modules/threshold/thresholding.h"

namespace oc::testing {
namespace {

using threshold::PixelClass;

struct LinkCase {
    std::vector<std::string> rows;  // 'S' strong, 'W' weak, '.' rejected
    int labelCount;
    std::vector<std::string> kept;  // '#' where the pixel ends in a strong set
};

TEST(LinkWeakPixels, WeakSetsTouchingStrongPixelsEndWithRootOne) {
    const LinkCase cases[] = {
        {{"........", ".WW.WS..", ".W..W...", ".WWW....", "........", ".W......", "........"}, 16384,
         {"........", ".##.##..", ".#..#...", ".###....", "........", "........", "........"}},
        // With four labels only label 2 is new; later regions share label 3. The first of them is
        // joined to a strong pixel, a later one to region 2: all three stay in one strong set.
        {{"..........", "...W..WS..", "....W.W...", "..WW......", ".........."}, 4,
         {"..........", "...#..##..", "....#.#...", "..##......", ".........."}},
    };
    for (const LinkCase& c : cases) {
        const int width = static_cast<int>(c.rows[0].size());
        std::vector<PixelClass> classes;
        std::vector<std::uint32_t> weak;
        for (const std::string& row : c.rows) {
            for (char ch : row) {
                if (ch == 'W') weak.push_back(static_cast<std::uint32_t>(classes.size()));
                classes.push_back(ch == 'S'   ? PixelClass{1, threshold::kStrongLabel, 0}
                                  : ch == 'W' ? PixelClass{2, threshold::kNoLink, 0}
                                              : PixelClass{0, threshold::kNoLink, 0});
            }
        }
        std::vector<std::uint16_t> links(c.labelCount);
        threshold::linkWeakPixels(classes.data(), weak.data(), weak.size(), width, links.data(), c.labelCount);
        std::vector<std::string> kept;
        for (std::size_t y = 0; y < c.rows.size(); ++y) {
            std::string row;
            for (int x = 0; x < width; ++x) {
                const PixelClass& p = classes[y * width + x];
                row += p.label != threshold::kNoLink && links[p.label] == threshold::kStrongLabel ? '#' : '.';
            }
            kept.push_back(row);
        }
        EXPECT_EQ(kept, c.kept) << c.labelCount;
    }
}

using PixelSumsOnBothPaths = OnFastAndPlainPaths;
INSTANTIATE_TEST_SUITE_P(Paths, PixelSumsOnBothPaths, ::testing::Bool(), pathName);

// Pixel counts that leave a remainder after the 16-pixel blocks, and the extreme sums.
TEST_P(PixelSumsOnBothPaths, CountsAndGrayValuesFollowTheSumOfTheThreeBytes) {
    std::mt19937 random(6);
    for (std::size_t pixels : {1, 15, 16, 17, 40, 1001}) {
        std::vector<unsigned char> image(pixels * 3);
        for (unsigned char& b : image) b = static_cast<unsigned char>(random() % 3 == 0 ? 255 * (random() % 2) : random());
        threshold::PixelSumCounts expected{};
        for (std::size_t i = 0; i < image.size(); i += 3) ++expected[image[i] + image[i + 1] + image[i + 2]];
        EXPECT_EQ(threshold::countPixelSums(image.data(), image.size()), expected) << pixels << " pixels";
        std::vector<unsigned char> gray(pixels), expectedGray(pixels);
        for (std::size_t i = 0; i < pixels; ++i) expectedGray[i] = threshold::grayOf(&image[3 * i]);
        threshold::grayValues(image.data(), pixels, gray.data());
        EXPECT_EQ(gray, expectedGray) << pixels << " pixels";
    }
}

}  // namespace
}  // namespace oc::testing
