// Side_Fill, Collapse, DiagonalFill and HBreak: exact results on small pictures for every choice,
// and images of 1 x 1 to 6 x 6 with choices out of range (left unchanged) and clamped numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/morphology/region_reference.h"

namespace oc::testing {
namespace {

using Rows = std::vector<std::string>;

// One module setting, applied through the runner's integer setter.
struct Setting {
    const char* key;
    int value;
};

// Runs on a copy of the image and expects the run to report 1.
Pixels runWith(const ModuleDefinition& definition, const char* name, const std::vector<Setting>& settings, Pixels image,
               int w, int h) {
    ModuleRunner runner(definition, name);
    for (const Setting& s : settings) runner.set(s.key, s.value);
    EXPECT_EQ(runner.run(image, w, h), 1);
    return image;
}

Rows runOnRows(const ModuleDefinition& definition, const char* name, const std::vector<Setting>& settings, const Rows& rows) {
    // Width is the first row's length and height the number of rows; the result is turned back
    // into rows of the same width.
    const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    return asRows(runWith(definition, name, settings, picture(rows), w, h), w);
}

TEST(SideFillTest, FillsFromEachSideUpToTheFirstWhitePixel) {
    const Rows rows = {"..#.", ".#..", "...."};  // the first row is the picture's bottom
    const auto sideFill = [&](int side) {
        return runOnRows(modules::SideFillCoreDefinition, "Side_Fill", {{"side", side}, {"fill_value", 'd'}}, rows);
    };
    // Side 0 fills each column from the last row downward: in column 1 the last row becomes 'd',
    // and the '#' above the first row stops the fill, so the first row keeps its '.'.
    EXPECT_EQ(sideFill(0), (Rows{"d.#d", "d#dd", "dddd"}));  // top
    EXPECT_EQ(sideFill(1), (Rows{"dd#d", "d#.d", "d..d"}));  // bottom
    // Side 2 fills each row from the left: the first row "..#." becomes "dd#.", and the empty last
    // row is filled whole.
    EXPECT_EQ(sideFill(2), (Rows{"dd#.", "d#..", "dddd"}));  // left
    EXPECT_EQ(sideFill(3), (Rows{"..#d", ".#dd", "dddd"}));  // right
    // The threshold decides what is white: grey 'd' (100) is white above 99 only.
    const Rows grey = {"d..", "..."};
    // At threshold 99 the 'd' that starts the first row counts as white, so that row is left
    // alone; without fill_value, the fill shows as '#'.
    EXPECT_EQ(runOnRows(modules::SideFillCoreDefinition, "Side_Fill", {{"side", 2}, {"threshold", 99}}, grey), (Rows{"d..", "###"}));
    // At threshold 100 the 'd' is not white and is overwritten along with the rest of its row.
    EXPECT_EQ(runOnRows(modules::SideFillCoreDefinition, "Side_Fill", {{"side", 2}, {"threshold", 100}}, grey), (Rows{"###", "###"}));
}

TEST(CollapseTest, PushesWhitePixelsAgainstEachSideInOrder) {
    const Rows rows = {".a.", "#..", "..b", "c.#"};
    const auto collapse = [&](int direction) {
        return runOnRows(modules::CollapseCoreDefinition, "Collapse", {{"direction", direction}, {"threshold", 50}}, rows);
    };
    // Each column keeps the order of its white pixels: column 0 holds '#' and then 'c' going up
    // the rows, so they land in the first two rows in that order.
    EXPECT_EQ(collapse(0), (Rows{"#ab", "c.#", "...", "..."}));  // down: toward the first row
    EXPECT_EQ(collapse(1), (Rows{"...", "...", "#.b", "ca#"}));  // up
    EXPECT_EQ(collapse(2), (Rows{"a..", "#..", "b..", "c#."}));  // left
    EXPECT_EQ(collapse(3), (Rows{"..a", "..#", "..b", ".c#"}));  // right
    // With the default threshold the greys are not white and are cleared.
    EXPECT_EQ(runOnRows(modules::CollapseCoreDefinition, "Collapse", {}, rows), (Rows{"#.#", "...", "...", "..."}));
}

TEST(DiagonalFillTest, ClosesOrOpensDiagonalTouches) {
    const Rows rows = {"#...#", ".#.#.", "....."};
    // With fill_pixel 0 the black pixels (1,0) and (3,0) are set, joining each diagonal pair
    // through a side; fill_pixel 1 instead clears the first-row pixels (0,0) and (4,0).
    EXPECT_EQ(runOnRows(modules::DiagCoreDefinition, "DiagonalFill", {{"fill_pixel", 0}}, rows),
              (Rows{"##.##", ".#.#.", "....."}));
    EXPECT_EQ(runOnRows(modules::DiagCoreDefinition, "DiagonalFill", {{"fill_pixel", 1}}, rows),
              (Rows{".....", ".#.#.", "....."}));
    // Pixels that also touch through a side are left alone.
    const Rows joined = {"##..", ".#..", "...."};
    // Here (0,0) and (1,1) are also joined through (1,0), so neither setting changes anything.
    EXPECT_EQ(runOnRows(modules::DiagCoreDefinition, "DiagonalFill", {{"fill_pixel", 0}}, joined), joined);
    EXPECT_EQ(runOnRows(modules::DiagCoreDefinition, "DiagonalFill", {{"fill_pixel", 1}}, joined), joined);
}

TEST(HBreakTest, RemovesBridgesBetweenParallelLines) {
    const Rows vertical = {".....", ".#.#.", ".#.#.", ".###.", ".#.#.", ".#.#.", "....."};
    // The middle pixel of the ".###." row joins two vertical lines and is cleared, while the lines
    // themselves stay.
    EXPECT_EQ(runOnRows(modules::HBreakCoreDefinition, "HBreak", {}, vertical),
              (Rows{".....", ".#.#.", ".#.#.", ".#.#.", ".#.#.", ".#.#.", "....."}));
    const Rows horizontal = {".......", ".#####.", "...#...", ".#####.", "......."};
    // Likewise, the single pixel linking the two horizontal lines is removed.
    EXPECT_EQ(runOnRows(modules::HBreakCoreDefinition, "HBreak", {}, horizontal),
              (Rows{".......", ".#####.", ".......", ".#####.", "......."}));
    // A crossing is no bridge.
    const Rows cross = {".....", "..#..", ".###.", "..#..", "....."};
    // The centre of the cross is kept even after five iterations.
    EXPECT_EQ(runOnRows(modules::HBreakCoreDefinition, "HBreak", {{"iterations", 5}}, cross), cross);
}

TEST(LineModulesBadInputTest, ChoicesOutOfRangeLeaveTheImageAndNumbersAreClamped) {
    unsigned seed = 90;
    for (int w = 1; w <= 6; ++w) {
        for (int h = 1; h <= 6; ++h) {
            const Pixels image = randomObjects(w, h, ++seed, 50);
            // Side, direction and fill_pixel values outside their lists, down to -2147483647,
            // return the image unchanged.
            for (const int choice : {-1, 4, 99, -2147483647}) {
                EXPECT_EQ(runWith(modules::SideFillCoreDefinition, "Side_Fill", {{"side", choice}}, image, w, h), image);
                EXPECT_EQ(runWith(modules::CollapseCoreDefinition, "Collapse", {{"direction", choice}}, image, w, h), image);
                EXPECT_EQ(runWith(modules::DiagCoreDefinition, "DiagonalFill", {{"fill_pixel", choice}}, image, w, h), image);
            }
            for (const int side : {0, 1, 2, 3}) {
                // For every side, a negative threshold acts as 0 and a fill_value of 900 acts as
                // 255.
                EXPECT_EQ(runWith(modules::SideFillCoreDefinition, "Side_Fill", {{"side", side}, {"threshold", -40}, {"fill_value", 900}}, image, w, h),
                          runWith(modules::SideFillCoreDefinition, "Side_Fill", {{"side", side}, {"threshold", 0}, {"fill_value", 255}}, image, w, h));
                // With threshold 700 no pixel counts as white, so Collapse clears the whole image
                // to zero bytes.
                EXPECT_EQ(runWith(modules::CollapseCoreDefinition, "Collapse", {{"direction", side}, {"threshold", 700}}, image, w, h),
                          Pixels(image.size(), 0));
            }
            // HBreak iterations are clamped to 1 through 100: -3 acts as 1 and 100000 as 100.
            EXPECT_EQ(runWith(modules::HBreakCoreDefinition, "HBreak", {{"iterations", -3}}, image, w, h),
                      runWith(modules::HBreakCoreDefinition, "HBreak", {{"iterations", 1}}, image, w, h));
            EXPECT_EQ(runWith(modules::HBreakCoreDefinition, "HBreak", {{"iterations", 100000}}, image, w, h),
                      runWith(modules::HBreakCoreDefinition, "HBreak", {{"iterations", 100}}, image, w, h));
            // A negative DiagonalFill threshold acts as 0.
            EXPECT_EQ(runWith(modules::DiagCoreDefinition, "DiagonalFill", {{"threshold", -9}}, image, w, h),
                      runWith(modules::DiagCoreDefinition, "DiagonalFill", {{"threshold", 0}}, image, w, h));
        }
    }
}

}  // namespace
}  // namespace oc::testing
