// Skeleton and Spur: skeletons that keep every object and hole, are one pixel wide and stay as
// they are on a second run (bars, a ring, a cross, letters, the thresholded photograph), pruning,
// and Spur taking one pixel from each free end of a line per run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "modules/morphology/region_reference.h"
#include "modules/sample_photo.h"

namespace oc::testing {
namespace {

Pixels runSkeleton(Pixels image, int width, int height, bool prune = false) {
    ModuleRunner runner(modules::SkeletonCoreDefinition, "Skeleton");
    runner.set("prune", prune ? "TRUE" : "FALSE");
    EXPECT_EQ(runner.run(image, width, height), 1);
    return image;
}

Pixels runSpur(Pixels image, int width, int height) {
    ModuleRunner runner(modules::SpurCoreDefinition, "Spur");
    EXPECT_EQ(runner.run(image, width, height), 1);
    return image;
}

struct Shape {
    const char* name;
    std::vector<std::string> rows;
};

// Draws filled rectangles and discs on a black image.
Pixels drawShape(int width, int height, const std::vector<std::array<int, 4>>& boxes, const std::vector<std::array<int, 3>>& discs = {},
                 const std::vector<std::array<int, 3>>& holes = {}) {
    Pixels image(static_cast<std::size_t>(width) * height * 3, 0);
    for (const auto& [x0, y0, x1, y1] : boxes) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) setPixel(image, width, x, y, 255, 255, 255);
        }
    }
    const auto disc = [&](const std::array<int, 3>& d, unsigned char v) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if ((x - d[0]) * (x - d[0]) + (y - d[1]) * (y - d[1]) <= d[2] * d[2]) setPixel(image, width, x, y, v, v, v);
            }
        }
    };
    for (const auto& d : discs) disc(d, 255);
    for (const auto& d : holes) disc(d, 0);
    return image;
}

struct TestImage {
    std::string name;
    Pixels image;
    int width, height;
};

std::vector<TestImage> shapes() {
    std::vector<TestImage> images = {
        {"thick bars", drawShape(60, 40, {{5, 5, 50, 12}, {10, 20, 14, 36}, {20, 25, 55, 27}}), 60, 40},
        {"ring", drawShape(50, 50, {}, {{25, 25, 20}}, {{25, 25, 11}}), 50, 50},
        {"cross", drawShape(50, 50, {{5, 20, 44, 29}, {20, 5, 29, 44}}), 50, 50},
        {"square", drawShape(20, 20, {{3, 3, 16, 16}}), 20, 20},
    };
    const std::vector<std::string> letters = {
        "..................................................",
        ".#######....####.....######.....####.....#####....",
        ".#######...######....#######...######....######...",
        "...###....###..###...###..###.###..###...###.###..",
        "...###....###..###...###..###.###........###..###.",
        "...###....########...#######..###........###..###.",
        "...###....########...######...###........###..###.",
        "...###....###..###...###.###..###..###...###.###..",
        "...###....###..###...###..###..######....######...",
        "...###....###..###...###...###..####.....#####....",
        "..................................................",
    };
    const Pixels text = picture(letters);
    images.push_back({"letters", text, static_cast<int>(letters[0].size()), static_cast<int>(letters.size())});
    const Photo photo = samplePhoto();
    if (photo.width > 0) {
        images.push_back({"photo at 128", thresholded(photo.pixels, 128), photo.width, photo.height});
        images.push_back({"photo at 90", thresholded(photo.pixels, 90), photo.width, photo.height});
    }
    return images;
}

int regionCount(const Pixels& image, int width, int height, bool objects, bool fourConnected) {
    int count = 0;
    floodRegions(image, width, height, objects, fourConnected, &count);
    return count;
}

// Whether removing pixel (x, y) (inside the frame) would change a connection in its 3 x 3 window:
// its object neighbours are not one eight-connected group, or its background neighbours not one
// four-connected group that touches its sides.
bool removalChangesConnections(const Pixels& image, int width, int x, int y) {
    Pixels window(9 * 3, 0);
    for (int v = 0; v < 3; ++v) {
        for (int u = 0; u < 3; ++u) {
            if (objectAt(image, width, x + u - 1, y + v - 1)) setPixel(window, 3, u, v, 255, 255, 255);
        }
    }
    // The background groups with the centre kept (so it joins nothing), the object groups without it.
    const std::vector<int> background = floodRegions(window, 3, 3, false, true);
    std::vector<int> touching;
    for (const auto& [u, v] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{2, 1}, std::pair{1, 2}}) {
        const int r = background[static_cast<std::size_t>(v) * 3 + u];
        if (r != 0 && std::find(touching.begin(), touching.end(), r) == touching.end()) touching.push_back(r);
    }
    setPixel(window, 3, 1, 1, 0, 0, 0);
    int objects = 0;
    floodRegions(window, 3, 3, true, false, &objects);
    return objects != 1 || touching.size() != 1;
}

// One pixel wide: every pixel of a 2 x 2 block of object pixels is needed for a connection.
bool hasRemovableBlockPixel(const Pixels& image, int width, int height) {
    for (int y = 1; y + 2 < height; ++y) {
        for (int x = 1; x + 2 < width; ++x) {
            const std::pair<int, int> block[4] = {{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}};
            bool full = true;
            for (const auto& [u, v] : block) full = full && objectAt(image, width, u, v);
            if (!full) continue;
            for (const auto& [u, v] : block) {
                if (!removalChangesConnections(image, width, u, v)) return true;
            }
        }
    }
    return false;
}

// An object pixel with exactly one object pixel among its eight neighbours.
int endPoints(const Pixels& image, int width, int height) {
    int ends = 0;
    for (int y = 1; y + 1 < height; ++y) {
        for (int x = 1; x + 1 < width; ++x) {
            if (!objectAt(image, width, x, y)) continue;
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) n += (dx != 0 || dy != 0) && objectAt(image, width, x + dx, y + dy);
            }
            ends += n == 1;
        }
    }
    return ends;
}

TEST(SkeletonTest, KeepsObjectsAndHolesIsOnePixelWideAndStable) {
    for (const bool prune : {false, true}) {
        for (const TestImage& shape : shapes()) {
            SCOPED_TRACE(shape.name + (prune ? " pruned" : ""));
            const int w = shape.width, h = shape.height;
            Pixels framed = shape.image;  // the one-pixel frame is cleared first
            for (int x = 0; x < w; ++x) setPixel(framed, w, x, 0, 0, 0, 0), setPixel(framed, w, x, h - 1, 0, 0, 0);
            for (int y = 0; y < h; ++y) setPixel(framed, w, 0, y, 0, 0, 0), setPixel(framed, w, w - 1, y, 0, 0, 0);
            const Pixels skeleton = runSkeleton(shape.image, w, h, prune);
            EXPECT_EQ(regionCount(skeleton, w, h, true, false), regionCount(framed, w, h, true, false));
            EXPECT_EQ(regionCount(skeleton, w, h, false, true), regionCount(framed, w, h, false, true));
            EXPECT_FALSE(hasRemovableBlockPixel(skeleton, w, h));
            EXPECT_EQ(runSkeleton(skeleton, w, h, prune), skeleton);
            // Only object pixels are removed; the rest keep their colours.
            for (std::size_t i = 0; i < skeleton.size(); ++i) {
                ASSERT_TRUE(skeleton[i] == framed[i] || skeleton[i] == 0) << i;
            }
        }
    }
}

TEST(SkeletonTest, ExactResultsOnSmallShapes) {
    using Rows = std::vector<std::string>;
    struct Case {
        Rows before, after;
    };
    const std::vector<Case> cases = {
        // The frame is cleared; a 2 x 2 square loses its first row.
        {{"#....", ".##..", ".##..", ".....", "....#"}, {".....", ".....", ".##..", ".....", "....."}},
        // A bar two pixels high keeps its second row; one three pixels high a line near its middle.
        {{"........", ".######.", ".######.", "........"}, {"........", "........", ".######.", "........"}},
        {{"........", ".######.", ".######.", ".######.", "........"}, {"........", "........", "...####.", "..#.....", "........"}},
        // Lines one pixel wide stay.
        {{".......", ".#.....", "..#....", "...##..", ".....#.", "......."}, {".......", ".#.....", "..#....", "...##..", ".....#.", "......."}},
        // The corner of a four-connected bend is not needed: eight-connected lines stay.
        {{".......", ".#.....", "..#....", "..###..", ".....#.", "......."}, {".......", ".#.....", "..#....", "...##..", ".....#.", "......."}},
    };
    for (const Case& c : cases) {
        const int w = static_cast<int>(c.before[0].size()), h = static_cast<int>(c.before.size());
        EXPECT_EQ(asRows(runSkeleton(picture(c.before), w, h), w), c.after);
    }
}

TEST(SkeletonTest, PruneRemovesShortBranchesOnly) {
    // A bar 14 pixels thick with small bumps on one side: each bump grows a branch shorter than the
    // bar is thick, which prune removes.
    for (const int bump : {1, 3}) {
        const Pixels bar = drawShape(60, 30, {{4, 6, 55, 19}, {28, 3, 27 + bump, 5}});
        const Pixels plain = runSkeleton(bar, 60, 30, false);
        const Pixels pruned = runSkeleton(bar, 60, 30, true);
        EXPECT_EQ(endPoints(plain, 60, 30), 3);
        EXPECT_EQ(endPoints(pruned, 60, 30), 2);
        EXPECT_EQ(regionCount(pruned, 60, 30, true, false), 1);
    }
    // A cross keeps its four arms (longer than the cross is thick).
    const Pixels cross = drawShape(60, 60, {{4, 26, 55, 33}, {26, 4, 33, 55}});
    EXPECT_EQ(endPoints(runSkeleton(cross, 60, 60, true), 60, 60), 4);
    // Lines already one pixel wide: nothing is removed, nothing pruned.
    const std::vector<std::string> lines = {
        "..........",
        ".###......",
        "....#.....",
        ".....###..",
        "....#.....",
        "...#......",
        "..........",
    };
    EXPECT_EQ(asRows(runSkeleton(picture(lines), 10, 7, true), 10), lines);
}

TEST(SkeletonTest, ImagesTooSmallForTheFrameAreLeftAndTheSpareCleared) {
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{2, 5}, std::pair{6, 2}}) {
        const Pixels image = filledImage(w, h, 200, 100, 50);
        ModuleRunner runner(modules::SkeletonCoreDefinition, "Skeleton");
        Pixels result = image;
        std::vector<std::uint32_t> wide(image.size(), 7);
        Pixels spare(image.size(), 9);
        runner.module().loadParameters();
        EXPECT_EQ(runner.module().process(result.data(), wide.data(), spare.data(), w, h, 0), 1);
        EXPECT_EQ(result, image);
        EXPECT_EQ(spare, Pixels(image.size(), 0));
    }
}

// The plain rule of Spur: end points inside the frame, counted on the input.
Pixels plainSpur(const Pixels& image, int width, int height) {
    Pixels out = image;
    for (int y = 1; y + 1 < height; ++y) {
        for (int x = 1; x + 1 < width; ++x) {
            if (!objectAt(image, width, x, y)) continue;
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) n += (dx != 0 || dy != 0) && objectAt(image, width, x + dx, y + dy);
            }
            if (n == 1) setPixel(out, width, x, y, 0, 0, 0);
        }
    }
    return out;
}

TEST(SpurTest, ShortensEveryLineByOnePixelAtEachFreeEnd) {
    Pixels lines = picture({
        "............",
        ".######.....",
        "..........#.",
        "..#......#..",
        "...#....#...",
        "....#.......",
        ".......###..",
        ".......#.#..",
        ".#.....###..",
        "............",
    });
    Pixels once = runSpur(lines, 12, 10);
    EXPECT_EQ(asRows(once, 12), (std::vector<std::string>{
                                   "............",
                                   "..####......",
                                   "............",
                                   ".........#..",
                                   "...#........",
                                   "............",
                                   ".......###..",
                                   ".......#.#..",
                                   ".#.....###..",
                                   "............",
                               }));
    // The ring has no free end and a single pixel no neighbour: they stay. The line keeps losing
    // its ends run after run.
    EXPECT_EQ(asRows(runSpur(once, 12, 10), 12), (std::vector<std::string>{
                                                    "............",
                                                    "...##.......",
                                                    "............",
                                                    ".........#..",
                                                    "...#........",
                                                    "............",
                                                    ".......###..",
                                                    ".......#.#..",
                                                    ".#.....###..",
                                                    "............",
                                                }));
    // Colours are kept; the frame is not touched.
    const Pixels coloured = randomObjects(23, 17, 3, 35);
    EXPECT_EQ(runSpur(coloured, 23, 17), plainSpur(coloured, 23, 17));
}

}  // namespace
}  // namespace oc::testing
