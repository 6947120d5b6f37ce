// Border (solid, extended and mirrored sides) and Flicker (stable pixels over frames).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/morphology/region_reference.h"

namespace oc::testing {
namespace {

using Rows = std::vector<std::string>;

Rows runBorder(const Rows& rows, int width, int sides, int mode, const char* color = "white") {
    ModuleRunner runner(modules::BorderCoreDefinition, "Border");
    runner.set("width", width);
    runner.set("sides", sides);
    runner.set("mode", mode);
    runner.set("color", color);
    Pixels image = picture(rows);
    const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    EXPECT_EQ(runner.run(image, w, h), 1);
    return asRows(image, w);
}

TEST(BorderTest, SolidExtendedAndMirroredSides) {
    const Rows rows = {"abcde", "fghij", "klmno", "pqrst"};  // the first row is the picture's bottom
    EXPECT_EQ(runBorder(rows, 1, 15, 0), (Rows{"#####", "#ghi#", "#lmn#", "#####"}));
    EXPECT_EQ(runBorder(rows, 1, 1, 0, "#646464"), (Rows{"abcde", "fghij", "klmno", "ddddd"}));  // top only
    // Bottom and left, extended: first the bottom rows repeat row 2, then the left columns column 2.
    EXPECT_EQ(runBorder(rows, 2, 2 | 4, 1), (Rows{"mmmno", "mmmno", "mmmno", "rrrst"}));
    // Mirrored about the border line: the right columns (distances 0, 1) take distances 3, 2; the top
    // row takes row 2.
    EXPECT_EQ(runBorder(rows, 2, 8, 2), (Rows{"abccb", "fghhg", "klmml", "pqrrq"}));
    EXPECT_EQ(runBorder(rows, 1, 1, 2), (Rows{"abcde", "fghij", "klmno", "klmno"}));
    // Width 0 and unknown modes change nothing; widths beyond 500 are 500 (all of this image).
    EXPECT_EQ(runBorder(rows, 0, 15, 0), rows);
    for (const int mode : {-1, 3, 1000}) EXPECT_EQ(runBorder(rows, 1, 15, mode), rows);
    EXPECT_EQ(runBorder(rows, 100000, 15, 0), Rows(4, "#####"));
    EXPECT_EQ(runBorder(rows, 100000, 15, 1), runBorder(rows, 500, 15, 1));
    EXPECT_EQ(runBorder(rows, 100000, 15, 2), runBorder(rows, 500, 15, 2));
}

TEST(FlickerTest, KeepsStablePixelsOrShowsTheFlickering) {
    const std::vector<Rows> frames = {{"#.#"}, {"#.."}, {"#.#"}};
    const auto run = [&](int mode, int count) {
        ModuleRunner runner(modules::FlickerCoreDefinition, "Flicker");
        runner.set("frames", count);
        runner.set("mode", mode);
        std::vector<Rows> results;
        for (const Rows& frame : frames) {
            Pixels image = picture(frame);
            runner.run(image, 3, 1);
            results.push_back(asRows(image, 3));
        }
        // Another size starts anew: nothing is stable in its first frame.
        Pixels other = picture({"##"});
        runner.run(other, 2, 1);
        results.push_back(asRows(other, 2));
        return results;
    };
    EXPECT_EQ(run(0, 2), (std::vector<Rows>{{"..."}, {"#.."}, {"#.."}, {".."}}));
    EXPECT_EQ(run(1, 2), (std::vector<Rows>{{"###"}, {"..#"}, {"..#"}, {"##"}}));
    // Three frames in a row: the first pixel is stable only in the third; counts below 2 read as 2.
    EXPECT_EQ(run(0, 3), (std::vector<Rows>{{"..."}, {"..."}, {"#.."}, {".."}}));
    EXPECT_EQ(run(0, -7), run(0, 2));
    EXPECT_EQ(run(5, 2), (std::vector<Rows>{{"#.#"}, {"#.."}, {"#.#"}, {"##"}}));
}

}  // namespace
}  // namespace oc::testing
