// Blob filter criteria drawn from holes, inner/outer blobs, thickness and neighbour contacts.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "modules/blob/blob_filter.h"
#include "modules/blob/filter/criteria.h"
#include "modules/blob/filter/filter_run.h"
#include "modules/blob/filter/region_measures.h"
#include "filter_rating.h"
#include "modules/blob/module_runner.h"
#include "modules/fast_and_plain.h"

namespace oc::testing {
namespace {

using blob::FilterRun;

// A picture started as a filter run; the picture stays alive beside the run.
struct Scene {
    explicit Scene(const std::vector<std::string>& rows)
        : image(picture(rows)), width(static_cast<int>(rows[0].size())), height(static_cast<int>(rows.size())) {
        EXPECT_TRUE(run.start(image.data(), width, height));
    }
    std::uint32_t blob(std::size_t i) const { return run.blobs().at(i); }
    // Rates the kept blobs with one criterion and its parameters.
    void rate(int criterion, const std::vector<std::pair<std::string, std::string>>& parameters = {}) {
        rateWith(run, criterion, parameters);
    }
    std::vector<float> weights() const { return weightsOf(run); }

    Pixels image;
    int width;
    int height;
    FilterRun run;
};

float startWeight(std::uint32_t label) { return static_cast<float>(label / 57600000.0); }

void expectWeights(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5) << "blob " << i;
}

// A: a wall with two holes of 1 and 3 pixels (area 17); B: a ring around 6 pixels (area 14);
// C: a solid block that reaches the ring just inside the frame.
const std::vector<std::string> kHoles = {
    "..................",
    "..................",
    ".#######.#####.##.",
    ".#.#...#.#...#.##.",
    ".#######.#...#.##.",
    ".........#####....",
    "..................",
    "..................",
};

TEST(BlobFilterHoles, CountsEnclosedBlackRegionsIntoTheEnclosingBlob) {
    Scene scene(kHoles);
    blob::RegionMeasures& regions = scene.run.regions();
    ASSERT_TRUE(regions.ensureHoles(scene.run));
    const std::uint32_t a = scene.blob(0), b = scene.blob(1), c = scene.blob(2);
    EXPECT_EQ(scene.run.record(a).holeCount, 2u);
    EXPECT_EQ(scene.run.record(a).holeArea, 4u);
    EXPECT_EQ(scene.run.record(b).holeCount, 1u);
    EXPECT_EQ(scene.run.record(b).holeArea, 6u);
    EXPECT_EQ(scene.run.record(c).holeCount, 0u);
    EXPECT_EQ(regions.largestHoleCount(), 2u);
    ASSERT_EQ(regions.holes().size(), 3u);
    EXPECT_EQ(regions.holes()[0].blob, a);
    EXPECT_EQ(regions.holes()[0].area, 1u);
    EXPECT_EQ(regions.holes()[1].blob, a);
    EXPECT_EQ(regions.holes()[1].area, 3u);
    EXPECT_EQ(regions.holes()[2].blob, b);
    EXPECT_EQ(regions.holes()[2].area, 6u);
}

TEST(BlobFilterHoles, BlackOpenToTheFrameIsNoHole) {
    // Each pocket is closed only by the black frame: the first opens onto the top ring row, the
    // second onto the ring column on the right.
    Scene scene({
        "..........",
        ".#.#......",
        ".###..###.",
        "......#...",
        "......###.",
        "..........",
        "..........",
    });
    ASSERT_EQ(scene.run.blobCount(), 2);
    ASSERT_TRUE(scene.run.regions().ensureHoles(scene.run));
    for (std::uint32_t label : scene.run.blobs()) EXPECT_EQ(scene.run.record(label).holeCount, 0u) << label;
    EXPECT_EQ(scene.run.regions().largestHoleCount(), 0u);
    EXPECT_TRUE(scene.run.regions().holes().empty());
}

TEST(BlobFilterHoles, CriteriaWeighHoleCountsAreasAndDensity) {
    struct Case {
        int criterion;
        std::vector<std::pair<std::string, std::string>> parameters;
        std::vector<float> weights;  // A, B, C
    };
    const Case cases[] = {
        {91, {{"num_holes", "1"}}, {0, 1, 0}},
        {89, {{"least_holes", "1"}}, {1, 1, 0}},
        {90, {{"most_holes", "1"}}, {0, 1, 1}},
        {19, {}, {1, 0.5f, 0}},
        {50, {}, {0, 0.5f, 1}},
        {14, {}, {17.0f / 21, 0.7f, 1}},
        {52, {}, {4.0f / 21, 0.3f, 0}},
        {99, {{"ratio", "0.25"}}, {(4.0f / 21) / 0.25f, 0.25f / 0.3f, 0}},
        {99, {{"ratio", "0"}}, {0, 0, 0}},
        {101, {{"hole_size", "3"}}, {1, 0.5f, 0}},
        {101, {{"hole_size", "2"}}, {2.0f / 3, 2.0f / 6, 0}},
        {143, {{"hole_size", "3"}}, {0, 1, 0}},
        {144, {{"hole_size", "3"}}, {1, 0, 1}},
        {144, {{"hole_size", "0.5"}}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.criterion) + (c.parameters.empty() ? "" : " " + c.parameters[0].second));
        Scene scene(kHoles);
        scene.rate(c.criterion, c.parameters);
        expectWeights(scene.weights(), c.weights);
    }
}

TEST(BlobFilterHoles, OnlyBlobsKeptOnTheTabAreRated) {
    Scene scene(kHoles);
    scene.run.setTab(2);
    scene.run.drop(scene.blob(1));
    scene.rate(101, {{"hole_size", "6"}});
    expectWeights(scene.weights(), {3.0f / 6, startWeight(scene.blob(1)), 0});
    scene.rate(19);  // the largest hole count is that of any blob, kept or not
    expectWeights(scene.weights(), {1, startWeight(scene.blob(1)), 0});
}

TEST(BlobFilterHoles, GradedHoleCriteriaChangeNothingWhenNoBlobHasAHole) {
    Scene scene(kHoles);
    scene.rate(14);
    // The same run state on a new image: nothing of the holes measured before may remain.
    scene.image = picture({
        "........",
        ".##..#..",
        ".##.###.",
        "........",
    });
    ASSERT_TRUE(scene.run.start(scene.image.data(), 8, 4));
    for (int criterion : {14, 52, 99, 19, 50}) {
        SCOPED_TRACE(criterion);
        scene.rate(criterion, {{"ratio", "0.5"}});
        expectWeights(scene.weights(), {startWeight(scene.blob(0)), startWeight(scene.blob(1))});
    }
}

// A random picture of overlapping rectangles: white frames around black, some with a grey dot
// inside, and solid grey blocks.
Pixels randomRectangles(std::mt19937& random, int w, int h) {
    Pixels image(static_cast<std::size_t>(w) * h * 3, 0);
    auto fill = [&](int x0, int y0, int x1, int y1, unsigned char value) {
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x) setPixel(image, w, x, y, value, value, value);
        }
    };
    for (int i = 0; i < 6; ++i) {
        const int x0 = static_cast<int>(random() % w), y0 = static_cast<int>(random() % h);
        const int x1 = x0 + 3 + static_cast<int>(random() % 12), y1 = y0 + 3 + static_cast<int>(random() % 10);
        if (i % 3 == 2) {
            fill(x0, y0, x1, y1, 128);
            continue;
        }
        const int wall = 1 + static_cast<int>(random() % 2);
        fill(x0, y0, x1, y1, 255);
        fill(x0 + wall, y0 + wall, x1 - wall, y1 - wall, 0);
        if (i % 2 == 0) fill((x0 + x1) / 2, (y0 + y1) / 2, (x0 + x1) / 2 + 1, (y0 + y1) / 2 + 1, 128);
    }
    return image;
}

TEST(BlobFilterHoles, HolesAndOuterBlobsAgreeWithFloodFillsOnRandomImages) {
    std::mt19937 random(9);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const int w = 8 + static_cast<int>(random() % 24), h = 8 + static_cast<int>(random() % 16);
        Pixels image = randomRectangles(random, w, h);
        FilterRun run;
        ASSERT_TRUE(run.start(image.data(), w, h));
        ASSERT_TRUE(run.regions().ensureHoles(run));
        // Flood every black region (8-connected, frame included) in scan order.
        std::vector<int> region(static_cast<std::size_t>(w) * h, -1);
        std::vector<std::uint32_t> holeCount(run.nextLabel(), 0), holeArea(run.nextLabel(), 0);
        std::vector<bool> outer(run.nextLabel(), false);
        int regions = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (run.labelAt(x, y) != 0 || region[static_cast<std::size_t>(y) * w + x] >= 0) continue;
                std::vector<std::pair<int, int>> stack = {{x, y}}, pixels;
                region[static_cast<std::size_t>(y) * w + x] = regions;
                bool open = false;
                while (!stack.empty()) {
                    const auto [px, py] = stack.back();
                    stack.pop_back();
                    pixels.push_back({px, py});
                    open = open || px <= 1 || py <= 1 || px >= w - 2 || py >= h - 2;
                    for (int v = std::max(0, py - 1); v <= std::min(h - 1, py + 1); ++v) {
                        for (int u = std::max(0, px - 1); u <= std::min(w - 1, px + 1); ++u) {
                            int& mark = region[static_cast<std::size_t>(v) * w + u];
                            if (run.labelAt(u, v) == 0 && mark < 0) {
                                mark = regions;
                                stack.push_back({u, v});
                            }
                        }
                    }
                }
                ++regions;
                for (const auto& [px, py] : pixels) {
                    for (int v = std::max(0, py - 1); v <= std::min(h - 1, py + 1); ++v) {
                        for (int u = std::max(0, px - 1); u <= std::min(w - 1, px + 1); ++u) {
                            if (open) outer[run.labelAt(u, v)] = true;
                        }
                    }
                }
                if (open) continue;
                const std::uint32_t owner = run.labelAt(x - 1, y);  // (x, y) is the region's first pixel
                ++holeCount[owner];
                holeArea[owner] += static_cast<std::uint32_t>(pixels.size());
            }
        }
        ASSERT_TRUE(run.regions().ensureOuter(run));
        for (std::uint32_t label : run.blobs()) {
            SCOPED_TRACE(label);
            EXPECT_EQ(run.record(label).holeCount, holeCount[label]);
            EXPECT_EQ(run.record(label).holeArea, holeArea[label]);
            EXPECT_EQ(run.regions().isOuter(label), outer[label]);
        }
    }
}

// A ring around a grey blob, and two dots outside it.
const std::vector<std::string> kNested = {
    ".............",
    ".............",
    "..#######....",
    "..#.....#.#..",
    "..#.g...#....",
    "..#.....#.#..",
    "..#######....",
    ".............",
    ".............",
};

TEST(BlobFilterInnerOuter, BlobInAHoleIsInnerAndTheBlobsGivenZeroAreErased) {
    struct Case {
        int criterion;
        std::vector<float> weights;  // ring, upper dot, grey blob, lower dot
    };
    for (const Case& c : {Case{59, {0, 0, 1, 0}}, Case{58, {1, 1, 0, 1}}}) {
        SCOPED_TRACE(c.criterion);
        Scene scene(kNested);
        const Pixels before = scene.image;
        std::vector<std::uint32_t> labelsBefore(scene.run.labels(),
                                                scene.run.labels() + scene.width * scene.height);
        scene.rate(c.criterion);
        expectWeights(scene.weights(), c.weights);
        std::vector<bool> survives(scene.run.nextLabel(), false);
        for (std::size_t i = 0; i < c.weights.size(); ++i) {
            survives[scene.blob(i)] = c.weights[i] == 1;
            EXPECT_EQ(scene.run.isKept(scene.blob(i)), c.weights[i] == 1) << i;
        }
        for (int y = 0; y < scene.height; ++y) {
            for (int x = 0; x < scene.width; ++x) {
                const std::uint32_t label = labelsBefore[static_cast<std::size_t>(y) * scene.width + x];
                const bool stays = label != 0 && survives[label];
                EXPECT_EQ(scene.run.labelAt(x, y), stays ? label : 0u) << x << "," << y;
                EXPECT_EQ(pixelAt(scene.image, scene.width, x, y), stays ? pixelAt(before, scene.width, x, y) : 0u)
                    << x << "," << y;
            }
        }
    }
}

TEST(BlobFilterInnerOuter, ErasedBlobsAreNotCountedWhateverTheThresholds) {
    struct Case {
        const char* invert;
        int count;
        bool grayStays;
    };
    // Inverted, the threshold would let exactly the erased blobs through.
    for (const Case& c : {Case{"FALSE", 1, true}, Case{"TRUE", 0, false}}) {
        SCOPED_TRACE(c.invert);
        ModuleRunner runner(modules::BlobFilterCoreDefinition, "Blob_Filter");
        runner.set("filters/tab/filter/filter_id", 59);
        runner.set("filters/tab/filter/invert_threshold", c.invert);
        Pixels image = picture(kNested);
        ASSERT_EQ(runner.run(image, 13, 9), 1);
        EXPECT_EQ(variableInt("BLOB_FILTER_START_COUNT"), 4);
        EXPECT_EQ(variableInt("BLOB_COUNT"), c.count);
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 13; ++x) {
                const bool gray = x == 4 && y == 4;
                EXPECT_EQ(pixelAt(image, 13, x, y), gray && c.grayStays ? 0x808080u : 0u) << x << "," << y;
            }
        }
    }
}

// A: two 5 x 5 squares joined by a one-pixel neck; B: a 3 x 7 bar; C: a one-pixel line; D: a 3 x 3
// block in the corner inside the frame.
const std::vector<std::string> kThickness = {
    ".................",
    ".................",
    "..#####...#####..",
    "..#####...#####..",
    "..#############..",
    "..#####...#####..",
    "..#####...#####..",
    ".................",
    "..#######.#......",
    "..#######.#..###.",
    "..#######.#..###.",
    ".............###.",
    ".................",
};

TEST(BlobFilterThickness, ThicknessAndRidgeRatioFromChamferDistances) {
    Scene scene(kThickness);
    ASSERT_TRUE(scene.run.regions().ensureThickness(scene.run));
    struct Expected {
        std::uint32_t thickness;
        std::int32_t ridgeRatio;
    };
    // A: the square centres lie 3 steps from black (9) and the middle of the neck 1 step (3):
    //    ridge values 100, 100 and 33, mean 77. B: its middle row is 2 steps in (6), every one a
    //    ridge pixel. C: 3, too thin to collect. D: the frame does not count as black, so its corner
    //    pixel lies 3 steps from black; next to the frame's 1000 it is no ridge pixel.
    const Expected expected[] = {{9, 77}, {6, 100}, {3, 0}, {9, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(scene.run.record(scene.blob(i)).thickness, expected[i].thickness) << i;
        EXPECT_EQ(scene.run.record(scene.blob(i)).ridgeRatio, expected[i].ridgeRatio) << i;
    }
    scene.rate(49);
    expectWeights(scene.weights(), {9.0f / 17, 6.0f / 17, 3.0f / 17, 9.0f / 17});
    scene.rate(37);
    expectWeights(scene.weights(), {8.0f / 17, 11.0f / 17, 14.0f / 17, 8.0f / 17});
    scene.rate(106);
    expectWeights(scene.weights(), {0.77f, 1.0f, 0.0f, 0.0f});
}

// The chamfer distance of every pixel computed the plain way: the 3-4 length of the straightest
// path to each black pixel inside the frame, or 1000 plus that to a frame pixel.
std::vector<std::uint32_t> plainDistances(const FilterRun& run) {
    const int w = run.width(), h = run.height();
    auto chamfer = [](int dx, int dy) {
        dx = std::abs(dx);
        dy = std::abs(dy);
        return static_cast<std::uint32_t>(3 * std::max(dx, dy) + std::min(dx, dy));
    };
    std::vector<std::uint32_t> distances(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool frame = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            std::uint32_t best = frame ? 1000 : run.labelAt(x, y) == 0 ? 0 : 1u << 30;
            for (int v = 0; v < h && !frame; ++v) {
                for (int u = 0; u < w; ++u) {
                    const bool sourceFrame = u == 0 || v == 0 || u == w - 1 || v == h - 1;
                    if (sourceFrame) best = std::min(best, 1000 + chamfer(u - x, v - y));
                    else if (run.labelAt(u, v) == 0) best = std::min(best, chamfer(u - x, v - y));
                }
            }
            distances[static_cast<std::size_t>(y) * w + x] = best;
        }
    }
    return distances;
}

using BlobFilterThicknessOnBothPaths = OnFastAndPlainPaths;
INSTANTIATE_TEST_SUITE_P(Paths, BlobFilterThicknessOnBothPaths, ::testing::Bool(), pathName);

TEST_P(BlobFilterThicknessOnBothPaths, ChamferPassesAgreeWithThePlainDistancesOnRandomImages) {
    std::mt19937 random(5);
    for (int round = 0; round < 20; ++round) {
        const int w = 8 + static_cast<int>(random() % 24), h = 8 + static_cast<int>(random() % 16);
        Pixels image = randomRectangles(random, w, h);
        FilterRun run;
        ASSERT_TRUE(run.start(image.data(), w, h));
        ASSERT_TRUE(run.regions().ensureThickness(run));
        const std::vector<std::uint32_t> distances = plainDistances(run);
        const std::size_t labels = run.nextLabel();
        std::vector<std::uint32_t> thickness(labels, 0), ridgeSum(labels, 0), ridges(labels, 0);
        for (int y = 1; y < h - 1; ++y) {
            for (int x = 1; x < w - 1; ++x) {
                const std::uint32_t label = run.labelAt(x, y);
                thickness[label] = std::max(thickness[label], distances[static_cast<std::size_t>(y) * w + x]);
            }
        }
        for (int y = 1; y < h - 1; ++y) {
            for (int x = 1; x < w - 1; ++x) {
                const std::uint32_t label = run.labelAt(x, y);
                const std::uint32_t d = distances[static_cast<std::size_t>(y) * w + x];
                if (label == 0 || thickness[label] <= 3) continue;
                bool ridge = true;
                for (int v = y - 1; v <= y + 1; ++v) {
                    for (int u = x - 1; u <= x + 1; ++u) {
                        ridge = ridge && distances[static_cast<std::size_t>(v) * w + u] <= d;
                    }
                }
                if (!ridge) continue;
                ridgeSum[label] += d * 100 / thickness[label];
                ++ridges[label];
            }
        }
        for (std::uint32_t label : run.blobs()) {
            SCOPED_TRACE(std::to_string(round) + " blob " + std::to_string(label));
            EXPECT_EQ(run.record(label).thickness, thickness[label]);
            const std::uint32_t mean = ridges[label] == 0 ? 0 : ridgeSum[label] / ridges[label];
            EXPECT_EQ(run.record(label).ridgeRatio, static_cast<std::int32_t>(mean));
        }
    }
}

TEST(BlobFilterThickness, WeightsStayWithinOneWhenTheBlobIsThickerThanTheImageIsWide) {
    // No black pixel inside the frame: every distance comes from the frame's 1000.
    Scene scene({".....", ".###.", ".###.", ".###.", "....."});
    scene.rate(49);
    expectWeights(scene.weights(), {1});
    scene.rate(37);
    expectWeights(scene.weights(), {0});
}

// Three full-height bars: A and B 3 pixels apart, B and C 4 pixels apart.
const std::vector<std::string> kRow = {
    "..............",
    ".#...#....#...",
    ".#...#....#...",
    ".#...#....#...",
    "..............",
};

TEST(BlobFilterNeighbours, ZonesOfTheKeptBlobsMeetBetweenNeighbours) {
    Scene scene(kRow);
    blob::RegionMeasures& regions = scene.run.regions();
    const std::uint32_t a = scene.blob(0), b = scene.blob(1), c = scene.blob(2);
    ASSERT_TRUE(regions.findNeighbours(scene.run));
    // The zones meet halfway: between background pixels 1 and 2 steps from their bars (A, B), and
    // 2 and 2 steps (B, C). Each meeting line has 3 straight and 4 diagonal pixel pairs.
    auto expectContacts = [&](std::uint32_t label, const std::vector<blob::NeighbourContact>& expected) {
        const auto found = regions.neighboursOf(label);
        ASSERT_EQ(found.size(), expected.size()) << label;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(found[i].other, expected[i].other) << label;
            EXPECT_EQ(found[i].contacts, expected[i].contacts) << label;
            EXPECT_EQ(found[i].distance, expected[i].distance) << label;
        }
    };
    expectContacts(a, {{b, 7, 3}});
    expectContacts(b, {{a, 7, 3}, {c, 7, 6}});
    expectContacts(c, {{b, 7, 6}});

    scene.rate(83, {{"distance", "4"}});
    expectWeights(scene.weights(), {1, 1, 0});
    scene.rate(84, {{"distance", "4"}});
    expectWeights(scene.weights(), {0, 0, 1});
    scene.rate(83, {{"distance", "3"}});  // below, not up to
    expectWeights(scene.weights(), {0, 0, 0});
    scene.rate(47);
    expectWeights(scene.weights(), {1.0f / 3, 2.0f / 3, 1.0f / 3});
    scene.rate(48);
    expectWeights(scene.weights(), {2.0f / 3, 1.0f / 3, 2.0f / 3});
}

TEST(BlobFilterNeighbours, OnlyBlobsKeptOnTheTabsGiveZonesAndTheyAreMadeAnew) {
    Scene scene(kRow);
    blob::RegionMeasures& regions = scene.run.regions();
    const std::uint32_t a = scene.blob(0), b = scene.blob(1), c = scene.blob(2);
    scene.run.setTab(1);
    scene.run.drop(b);
    scene.rate(47);
    // B is background now: A's and C's zones meet in its column.
    expectWeights(scene.weights(), {1.0f / 3, startWeight(b), 1.0f / 3});
    ASSERT_EQ(regions.neighboursOf(a).size(), 1u);
    EXPECT_EQ(regions.neighboursOf(a)[0].other, c);
    EXPECT_TRUE(regions.neighboursOf(b).empty());

    // Tab 0 still keeps B: grown from both tabs, B is back between them.
    ASSERT_TRUE(regions.findNeighbours(scene.run, 0));
    ASSERT_EQ(regions.neighboursOf(b).size(), 2u);
    ASSERT_EQ(regions.neighboursOf(a).size(), 1u);
    EXPECT_EQ(regions.neighboursOf(a)[0].other, b);

    // A tab outside 0 ... 5 keeps no blob.
    ASSERT_TRUE(regions.findNeighbours(scene.run, 6));
    EXPECT_EQ(regions.neighboursOf(a)[0].other, c);
}

struct PlainContact {
    std::uint32_t contacts = 0;
    std::uint32_t distance = 0xFFFFFFFFu;
};
using PlainContacts = std::map<std::pair<std::uint32_t, std::uint32_t>, PlainContact>;

// Neighbour zones and contacts worked out the plain way: both chamfer passes pixel by pixel, each
// pixel taking the first strictly shorter way among the pixel before it and the three pixels of the
// row before, in the pass's order; then every pair of 8-adjacent pixels inside the frame compared.
PlainContacts plainContacts(const FilterRun& run, const std::vector<std::uint8_t>& seed) {
    const int w = run.width(), h = run.height();
    std::vector<std::uint32_t> distance(static_cast<std::size_t>(w) * h), zone(distance.size());
    auto at = [w](int x, int y) { return static_cast<std::size_t>(y) * w + x; };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool frame = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            const std::uint32_t label = run.labelAt(x, y);
            zone[at(x, y)] = !frame && seed[label] != 0 ? label : 0;
            distance[at(x, y)] = frame ? 10000 : seed[label] != 0 ? 0 : 1u << 30;
        }
    }
    auto pass = [&](int x, int y, int side) {  // side 1: forward from the row above; -1: backward
        std::uint32_t& best = distance[at(x, y)];
        if (best == 0) return;
        const int ways[4][3] = {{-side, 0, 3}, {-side, -side, 4}, {0, -side, 3}, {side, -side, 4}};
        for (const auto& way : ways) {
            const std::uint32_t through = distance[at(x + way[0], y + way[1])] + static_cast<std::uint32_t>(way[2]);
            if (through >= best) continue;
            best = through;
            zone[at(x, y)] = zone[at(x + way[0], y + way[1])];
        }
    };
    for (int y = 1; y < h - 1; ++y) {
        for (int x = 1; x < w - 1; ++x) pass(x, y, 1);
    }
    for (int y = h - 2; y >= 1; --y) {
        for (int x = w - 2; x >= 1; --x) pass(x, y, -1);
    }
    PlainContacts contacts;
    for (int y = 1; y < h - 1; ++y) {
        for (int x = 1; x < w - 1; ++x) {
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 1}, std::pair{0, 1}, std::pair{1, 1}}) {
                const int u = x + dx, v = y + dy;
                if (u < 1 || u > w - 2 || v > h - 2) continue;
                const std::uint32_t a = zone[at(x, y)], b = zone[at(u, v)];
                const std::uint32_t da = distance[at(x, y)], db = distance[at(u, v)];
                if (a == 0 || b == 0 || a == b || (da == 0 && db == 0)) continue;
                PlainContact& contact = contacts[{std::min(a, b), std::max(a, b)}];
                ++contact.contacts;
                contact.distance = std::min(contact.distance, da == 0 ? db : db == 0 ? da : std::min(da, db));
            }
        }
    }
    return contacts;
}

using BlobFilterNeighboursOnBothPaths = OnFastAndPlainPaths;
INSTANTIATE_TEST_SUITE_P(Paths, BlobFilterNeighboursOnBothPaths, ::testing::Bool(), pathName);

// Random pictures: rectangles, or noise of white, grey and black pixels (many small blobs meeting
// at equal distances). Some blobs are dropped from the tab; zones grow from the rest, or from every
// blob when tab 0 (which keeps them all) is added.
TEST_P(BlobFilterNeighboursOnBothPaths, ContactsAgreeWithThePlainPassesOnRandomImages) {
    std::mt19937 random(11);
    for (int round = 0; round < 40; ++round) {
        const int w = 5 + static_cast<int>(random() % 40), h = 5 + static_cast<int>(random() % 24);
        Pixels image = randomRectangles(random, w, h);
        if (round % 2 == 1) {
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const unsigned char value = random() % 2 == 0 ? 0 : random() % 2 == 0 ? 255 : 128;
                    setPixel(image, w, x, y, value, value, value);
                }
            }
        }
        FilterRun run;
        ASSERT_TRUE(run.start(image.data(), w, h));
        run.setTab(1);
        for (std::uint32_t label : run.blobs()) {
            if (random() % 3 == 0) run.drop(label);
        }
        for (int otherTab : {-1, 0}) {
            std::vector<std::uint8_t> seed(run.nextLabel(), 0);
            for (std::uint32_t label : run.blobs()) seed[label] = run.isKept(label) || run.isKeptOn(label, otherTab);
            const PlainContacts expected = plainContacts(run, seed);
            ASSERT_TRUE(run.regions().findNeighbours(run, otherTab));
            for (std::uint32_t label : run.blobs()) {
                SCOPED_TRACE(std::to_string(round) + " tab " + std::to_string(otherTab) + " blob " + std::to_string(label));
                std::vector<blob::NeighbourContact> wanted;
                for (const auto& [pair, contact] : expected) {
                    if (pair.first == label) wanted.push_back({pair.second, contact.contacts, contact.distance});
                    if (pair.second == label) wanted.push_back({pair.first, contact.contacts, contact.distance});
                }
                std::sort(wanted.begin(), wanted.end(), [](const auto& a, const auto& b) { return a.other < b.other; });
                const auto found = run.regions().neighboursOf(label);
                ASSERT_EQ(found.size(), wanted.size());
                for (std::size_t i = 0; i < wanted.size(); ++i) {
                    EXPECT_EQ(found[i].other, wanted[i].other);
                    EXPECT_EQ(found[i].contacts, wanted[i].contacts);
                    EXPECT_EQ(found[i].distance, wanted[i].distance);
                }
            }
        }
    }
}

// The start of a run resolves every pixel's label to its blob and gathers the blob's sums a run of
// pixels at a time; checked against sums taken pixel by pixel on random colour noise, where
// labels merge often (U shapes) and runs are short.
TEST(BlobFilterRunStart, SumsAgreeWithPixelByPixelSumsOnRandomImages) {
    std::mt19937 random(3);
    for (int round = 0; round < 20; ++round) {
        const int w = 3 + static_cast<int>(random() % 40), h = 3 + static_cast<int>(random() % 24);
        Pixels image(static_cast<std::size_t>(w) * h * 3, 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (random() % 3 == 0) continue;
                const auto level = static_cast<unsigned char>(random() % 2 == 0 ? 200 : 90);
                setPixel(image, w, x, y, level, static_cast<unsigned char>(level / 2), 7);
            }
        }
        const Pixels original = image;
        FilterRun run;
        ASSERT_TRUE(run.start(image.data(), w, h));
        run.ensureCenters();
        struct Sums {
            std::uint64_t area = 0, red = 0, green = 0, blue = 0, columns = 0, rows = 0;
        };
        std::vector<Sums> expected(run.nextLabel());
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t label = run.labelAt(x, y);
                if (label == 0) continue;
                ASSERT_TRUE(std::binary_search(run.blobs().begin(), run.blobs().end(), label)) << round;
                const unsigned char* pixel = original.data() + 3 * (static_cast<std::size_t>(y) * w + x);
                Sums& sums = expected[label];
                ++sums.area;
                sums.blue += pixel[0];
                sums.green += pixel[1];
                sums.red += pixel[2];
                sums.columns += static_cast<std::uint64_t>(x);
                sums.rows += static_cast<std::uint64_t>(y);
            }
        }
        for (std::uint32_t label : run.blobs()) {
            SCOPED_TRACE(std::to_string(round) + " blob " + std::to_string(label));
            const blob::BlobRecord& record = run.record(label);
            const Sums& sums = expected[label];
            ASSERT_GT(sums.area, 0u);
            EXPECT_EQ(record.area, sums.area);
            EXPECT_EQ(record.redSum, sums.red);
            EXPECT_EQ(record.greenSum, sums.green);
            EXPECT_EQ(record.blueSum, sums.blue);
            EXPECT_FLOAT_EQ(record.centerX, static_cast<float>(static_cast<double>(sums.columns) / sums.area));
            EXPECT_FLOAT_EQ(record.centerY, static_cast<float>(static_cast<double>(sums.rows) / sums.area));
        }
    }
}

}  // namespace
}  // namespace oc::testing
