// Blob filter: the traced outlines and the criteria rated from them.
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "modules/blob/blob_filter.h"
#include "modules/blob/filter/criteria.h"
#include "modules/blob/filter/filter_run.h"
#include "modules/blob/filter/outline_measures.h"
#include "filter_rating.h"
#include "modules/blob/module_runner.h"
#include "vars/variable_store.h"

namespace oc::testing {
namespace {

using blob::OutlinePoint;

// A run started on a picture; the picture stays alive with it.
struct Started {
    explicit Started(const std::vector<std::string>& rows)
        : image(picture(rows)), width(static_cast<int>(rows[0].size())), height(static_cast<int>(rows.size())) {
        EXPECT_TRUE(run.start(image.data(), width, height));
    }
    // The weight the criterion gives to every blob, in label order.
    std::vector<float> rate(int criterion, const std::vector<std::pair<const char*, const char*>>& parameters = {}) {
        rateWith(run, criterion, parameters);
        return weightsOf(run);
    }
    float weightAt(int x, int y) const { return run.weight(run.labelAt(x, y)); }
    std::vector<std::pair<int, int>> outline(std::uint32_t label, bool corners = false) {
        const blob::OutlineList& list = corners ? run.outlines().cornerOutlines(run) : run.outlines().pixelOutlines(run);
        std::vector<std::pair<int, int>> points;
        for (const OutlinePoint& p : list.of(label)) points.emplace_back(p.x, p.y);
        return points;
    }
    Pixels image;
    int width;
    int height;
    blob::FilterRun run;
};

using Points = std::vector<std::pair<int, int>>;

// A picture of `width` x `height` with a filled disc of the given radius around (cx, cy).
std::vector<std::string> withDisc(std::vector<std::string> rows, int cx, int cy, double radius) {
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        for (int x = 0; x < static_cast<int>(rows[0].size()); ++x) {
            if (std::hypot(x - cx, y - cy) <= radius) rows[y][x] = '#';
        }
    }
    return rows;
}

std::vector<std::string> blank(int width, int height) { return std::vector<std::string>(height, std::string(width, '.')); }

// Fills the rectangle [x0, x1] x [y0, y1] with `c`.
void fill(std::vector<std::string>& rows, int x0, int y0, int x1, int y1, char c = '#') {
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) rows[y][x] = c;
    }
}

TEST(BlobFilterOutline, TracesEachBoundaryPixelOnceInOrder) {
    Started square({".....", ".###.", ".###.", ".###.", "....."});
    const std::uint32_t label = square.run.blobs()[0];
    EXPECT_EQ(square.outline(label), (Points{{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}}));
    // Corners of the pixel edges around it, from the top-left corner of its first pixel.
    EXPECT_EQ(square.outline(label, true), (Points{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {3, 4},
                                                   {2, 4}, {1, 4}, {1, 3}, {1, 2}}));

    // The diagonal step passes (1, 3) first; it is listed when the trace comes back along the foot.
    Started ell({"......", ".#....", ".#....", ".###..", "......"});
    EXPECT_EQ(ell.outline(ell.run.blobs()[0]), (Points{{1, 1}, {1, 2}, {2, 3}, {3, 3}, {1, 3}}));

    // A one-pixel-wide line is walked out and back; each pixel is still listed once.
    Started line({".......", ".#####.", "......."});
    EXPECT_EQ(line.outline(line.run.blobs()[0]), (Points{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}));

    // Pixels joined only at a corner share one outline; the shared corner is listed once.
    Started pinch({"....", ".#..", "..#.", "...."});
    EXPECT_EQ(pinch.outline(pinch.run.blobs()[0]), (Points{{1, 1}, {2, 2}}));
    EXPECT_EQ(pinch.outline(pinch.run.blobs()[0], true),
              (Points{{1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}, {2, 3}, {1, 2}}));
}

// What the tracers must list, worked out plainly: flood everything that is not the blob from the
// image's edge through 4-connected steps (the outside); the outline pixels are the blob's pixels
// with a 4-neighbour outside, the outline corners the corners of the pixel edges between the two.
using PointSet = std::set<std::pair<int, int>>;
struct PlainOutline {
    PointSet pixels, corners;
};

PlainOutline plainOutline(const blob::FilterRun& run, std::uint32_t label) {
    const int w = run.width(), h = run.height();
    std::vector<char> outside(static_cast<std::size_t>(w) * h, 0);
    std::vector<std::pair<int, int>> stack;
    for (int x = 0; x < w; ++x) stack.insert(stack.end(), {{x, 0}, {x, h - 1}});
    for (int y = 0; y < h; ++y) stack.insert(stack.end(), {{0, y}, {w - 1, y}});
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        if (x < 0 || y < 0 || x >= w || y >= h || outside[y * w + x] || run.labelAt(x, y) == label) continue;
        outside[y * w + x] = 1;
        stack.insert(stack.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    PlainOutline plain;
    for (int y = 1; y < h - 1; ++y) {
        for (int x = 1; x < w - 1; ++x) {
            if (run.labelAt(x, y) != label) continue;
            const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
            for (int i = 0; i < 4; ++i) {
                if (!outside[(y + dy[i]) * w + x + dx[i]]) continue;
                plain.pixels.insert({x, y});
                // The edge towards that neighbour runs between two corners of the pixel.
                const int cx0 = x + (dx[i] > 0 ? 1 : 0), cy0 = y + (dy[i] > 0 ? 1 : 0);
                plain.corners.insert({cx0, cy0});
                plain.corners.insert({dx[i] != 0 ? cx0 : cx0 + 1, dy[i] != 0 ? cy0 : cy0 + 1});
            }
        }
    }
    return plain;
}

TEST(BlobFilterOutline, TracersListEveryOuterBoundaryPositionOnceOnRandomBlobs) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<std::string> rows(12, std::string(14, '.'));
        for (auto& row : rows) {
            for (char& c : row) c = random() % 100 < 55 ? '#' : random() % 4 == 0 ? 'g' : '.';
        }
        Started s(rows);
        for (const std::uint32_t label : s.run.blobs()) {
            SCOPED_TRACE(std::to_string(trial) + " label " + std::to_string(label));
            const PlainOutline plain = plainOutline(s.run, label);
            const Points pixels = s.outline(label);
            const Points corners = s.outline(label, true);
            const PointSet pixelSet(pixels.begin(), pixels.end());
            const PointSet cornerSet(corners.begin(), corners.end());
            EXPECT_EQ(pixelSet, plain.pixels);
            EXPECT_EQ(pixelSet.size(), pixels.size());
            EXPECT_EQ(cornerSet, plain.corners);
            EXPECT_EQ(cornerSet.size(), corners.size());
        }
    }
}

TEST(BlobFilterOutline, ListsAllOutlinesInOneListClosedByMarkers) {
    Started two({"......", ".#..#.", ".#....", "......"});
    const auto& points = two.run.outlines().pixelOutlines(two.run).points();
    ASSERT_EQ(points.size(), 5u);  // blob 1: two pixels and a marker; blob 2: one pixel and a marker
    EXPECT_LT(points[2].x, 0);
    EXPECT_LT(points[4].x, 0);
    EXPECT_EQ(two.outline(two.run.blobs()[1]), (Points{{4, 1}}));
    EXPECT_TRUE(two.run.outlines().pixelOutlines(two.run).of(57000).empty());

    // A new run forgets the outlines of the last one.
    Pixels other = picture({".....", "..#..", "....."});
    ASSERT_TRUE(two.run.start(other.data(), 5, 3));
    EXPECT_EQ(two.outline(two.run.blobs()[0]), (Points{{2, 1}}));
}

TEST(BlobFilterOutline, CircularCriteriaFavourDiscsOverBars) {
    auto rows = withDisc(blank(40, 24), 10, 11, 7.5);
    fill(rows, 22, 10, 38, 12);  // a 17 x 3 bar of about a quarter of the disc's area
    Started s(rows);
    for (const int criterion : {86, 100}) {
        SCOPED_TRACE(criterion);
        const auto w = s.rate(criterion);
        ASSERT_EQ(w.size(), 2u);
        EXPECT_GT(w[0], 0.9f);
        EXPECT_LT(w[1], 0.8f);
        EXPECT_GT(w[1], 0.0f);
    }
    // A lone pixel: its corners lie on a circle round it.
    Started dot({"...", ".#.", "..."});
    EXPECT_FLOAT_EQ(dot.rate(100)[0], 1.0f);
}

TEST(BlobFilterOutline, OrientationWeightsOfBarsByHand) {
    // Each bar's outline has 10 pixels, listed from its first pixel round to the pixel beside it
    // (the closing step is no step between successive points): the horizontal one steps 8 columns
    // and 1 row, the vertical one 2 columns and 7 rows. No step changes both.
    Started s({"........", ".#####..", ".#####..", "........", ".##.....", ".##.....", ".##.....", ".##.....",
               ".##.....", "........"});
    struct Case {
        int criterion;
        float horizontalBar, verticalBar;
    };
    const Case cases[] = {
        {20, 0.8f, 0.2f},   // Horizontal
        {39, 0.1f, 0.7f},    // Vertical
        {15, 0.45f, 0.45f},  // Diagonal: (8 + 1) / 20, (2 + 7) / 20
        {53, 0.4f, 0.1f},   // Diagonal Left: the bottom run leftwards; the vertical bar's one step left
        {54, 0.4f, 0.1f},   // Diagonal Right: the top run rightwards; the vertical bar's one step right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.criterion);
        const auto w = s.rate(c.criterion);
        EXPECT_FLOAT_EQ(w[0], c.horizontalBar);
        EXPECT_FLOAT_EQ(w[1], c.verticalBar);
    }
}

TEST(BlobFilterOutline, NearestAndFurthestAgainstAPoint) {
    // A: 3 x 3 square round (2, 2); B: 3 x 3 square round (15, 6); image 20 x 10.
    auto rows = blank(20, 10);
    fill(rows, 1, 1, 3, 3);
    fill(rows, 14, 5, 16, 7);
    Started s(rows);
    struct Case {
        const char* coord;
        int criterion;
        double a, b;
    };
    // P = (6, 2): D² = 14² + 8² = 260. Centres: 16 and 97; nearest outline pixels (3, 2) and (14, 5): 9 and 73.
    // P = (0, 0) when no comma: D² = 20² + 10² = 500; centres 8 and 261.
    // P = (60, 2), outside the image: D² = 60² + 8² = 3664; centres 58² and 45² + 4².
    const Case cases[] = {
        {"c 6,2", 25, 1 - 16 / 260.0, 1 - 97 / 260.0},  {"c 6,2", 17, 16 / 260.0, 97 / 260.0},
        {"cp 6,2", 25, 1 - 9 / 260.0, 1 - 73 / 260.0},  {"CP6,2", 17, 9 / 260.0, 73 / 260.0},
        {"c", 25, 1 - 8 / 500.0, 1 - 261 / 500.0},      {"c 60,2", 17, 58 * 58 / 3664.0, (45 * 45 + 16) / 3664.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coord);
        const auto w = s.rate(c.criterion, {{"object_coord", c.coord}});
        EXPECT_FLOAT_EQ(w[0], static_cast<float>(c.a));
        EXPECT_FLOAT_EQ(w[1], static_cast<float>(c.b));
    }

    // "[name]" is replaced by the variable's text.
    publishText("OUTLINE_TEST_POINT", "c 6,2");
    EXPECT_FLOAT_EQ(s.rate(25, {{"object_coord", "[OUTLINE_TEST_POINT]"}})[1], static_cast<float>(1 - 97 / 260.0));

    // A text of no known form, or a point that is no usable number, rates nothing.
    const auto before = s.rate(25, {{"object_coord", "c 6,2"}});
    for (const char* bad : {"somewhere", "", "c nan,2", "cp 1e300,2", "o"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(s.rate(25, {{"object_coord", bad}}), before);
    }
}

TEST(BlobFilterOutline, NearestAndFurthestAgainstTheBlobsOfATab) {
    // A, B and C in a row; B is close to A and far from C. Tab 1 keeps only B.
    Started s({"....................", ".##...##........##..", "....................", "...................."});
    const std::uint32_t a = s.run.labelAt(1, 1), b = s.run.labelAt(6, 1), c = s.run.labelAt(16, 1);
    s.run.setTab(1);
    s.run.drop(a);
    s.run.drop(c);
    s.run.setTab(0);
    s.rate(25, {{"object_coord", "o1"}});
    EXPECT_FLOAT_EQ(s.run.weight(a), 1.0f);
    EXPECT_GT(s.run.weight(c), 0.0f);
    EXPECT_LT(s.run.weight(c), 1.0f);
    EXPECT_FLOAT_EQ(s.run.weight(b), 0.0f);  // its neighbours are not on tab 1
    s.rate(17, {{"object_coord", "o1"}});
    EXPECT_FLOAT_EQ(s.run.weight(c), 1.0f);
    EXPECT_LT(s.run.weight(a), 1.0f);
    EXPECT_FLOAT_EQ(s.run.weight(b), 0.0f);
    // A tab outside 0 ... 5 keeps no blob: nobody has a distance.
    EXPECT_EQ(s.rate(25, {{"object_coord", "o7"}}), (std::vector<float>{0.0f, 0.0f, 0.0f}));
}

TEST(BlobFilterOutline, TouchesAnotherSeesDifferentlyColoredNeighbours) {
    Started s({"..........", ".##g......", ".##g...##.", "....g..##.", "..........", ".....#....", ".........."});
    // Blobs in first-pixel order: the white square, the grey column with the grey pixel at its
    // corner (one blob), the right square, the lone pixel.
    const auto w = s.rate(107);
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w, (std::vector<float>{1.0f, 1.0f, 0.0f, 0.0f}));
}

TEST(BlobFilterOutline, ShapeCriteriaPreferTheMatchingShape) {
    // Left: a 9 x 9 square. Right: a near-equilateral triangle, base 17 at the bottom, height 15.
    auto rows = blank(36, 18);
    fill(rows, 1, 2, 9, 10);
    for (int j = 0; j < 15; ++j) {
        const int half = static_cast<int>(std::lround(8.0 * (14 - j) / 14.0));
        fill(rows, 25 - half, 1 + j, 25 + half, 1 + j);
    }
    Started s(rows);
    struct Case {
        int criterion;
        bool squareWins;
    };
    // A triangle is also a quadrilateral with a short side, so only sides and deviation tell them apart.
    const Case cases[] = {{66, true}, {69, true}, {71, false}, {72, false}, {73, false}, {74, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.criterion);
        s.rate(c.criterion);
        const float square = s.weightAt(5, 5);
        const float triangle = s.weightAt(25, 5);
        EXPECT_FLOAT_EQ(c.squareWins ? square : triangle, 1.0f);
        EXPECT_LT(c.squareWins ? triangle : square, 0.95f);
    }
}

TEST(BlobFilterOutline, OutlineTextureCriteria) {
    // A disc, a thin straight bar, a plus sign with long thin arms, a square, and the same square
    // with a comb of one-pixel teeth along its top.
    auto rows = withDisc(blank(80, 24), 9, 11, 7.5);
    fill(rows, 21, 11, 37, 11);
    fill(rows, 41, 11, 57, 12);
    fill(rows, 48, 3, 50, 20);
    fill(rows, 61, 2, 69, 10);
    fill(rows, 61, 13, 69, 20);
    for (int x = 61; x <= 69; x += 2) rows[21][x] = '#';
    Started s(rows);
    const std::pair<int, int> disc{9, 11}, bar{21, 11}, plus{48, 11}, square{61, 2}, comb{61, 13};
    struct Case {
        int criterion;
        std::pair<int, int> best, better, worse;
    };
    const Case cases[] = {
        {36, bar, plus, disc},     // Straightest: two straight bars crossed beat a disc
        {105, plus, square, disc},  // Spiked
        {62, bar, square, comb},   // Smoothness: a straight line is smoothest
        {103, comb, square, bar},  // Grittiness
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.criterion);
        s.rate(c.criterion);
        EXPECT_FLOAT_EQ(s.weightAt(c.best.first, c.best.second), 1.0f);
        EXPECT_GT(s.weightAt(c.better.first, c.better.second), s.weightAt(c.worse.first, c.worse.second));
        for (const auto& [x, y] : {disc, bar, plus, square, comb}) {
            EXPECT_GE(s.weightAt(x, y), 0.0f);
            EXPECT_LE(s.weightAt(x, y), 1.0f);
        }
    }
}

TEST(BlobFilterOutline, DirectionOfTheLargestRadius) {
    // A: a row of six pixels with a seventh above its left end: the largest radius points along
    // the columns (about -3 degrees). B: mirrored, pointing the other way (about 183 degrees).
    Started s({"................", ".######..######.", ".#............#.", "................"});
    struct Case {
        const char* low;
        const char* high;
        float a, b;
    };
    const Case ranges[] = {{"350", "10", 1, 0}, {"-10", "10", 1, 0}, {"170", "190", 0, 1}, {"0", "90", 0, 0}};
    for (const Case& c : ranges) {
        SCOPED_TRACE(std::string(c.low) + " " + c.high);
        const auto w = s.rate(131, {{"min_degree", c.low}, {"max_degree", c.high}});
        EXPECT_EQ(w, (std::vector<float>{c.a, c.b}));
    }
    const auto toward = s.rate(13, {{"degree", "0"}});
    EXPECT_FLOAT_EQ(toward[0], 1.0f);
    EXPECT_LT(toward[1], 0.05f);
    const auto away = s.rate(13, {{"degree", "180"}});
    EXPECT_LT(away[0], 0.05f);
    EXPECT_FLOAT_EQ(away[1], 1.0f);
}

TEST(BlobFilterOutline, TriangleDegreeFollowsTheSharpestCorner) {
    // Two long thin triangles: A points towards larger columns, B towards smaller ones.
    auto rows = blank(40, 9);
    for (int i = 0; i < 15; ++i) {
        const int half = (14 - i) / 5;
        fill(rows, 1 + i, 4 - half, 1 + i, 4 + half);    // A: widest at x = 1
        fill(rows, 38 - i, 4 - half, 38 - i, 4 + half);  // B: widest at x = 38
    }
    Started s(rows);
    const auto right = s.rate(82, {{"degree", "0"}});
    EXPECT_FLOAT_EQ(right[0], 1.0f);
    EXPECT_LT(right[1], 0.1f);
    const auto left = s.rate(82, {{"degree", "180"}});
    EXPECT_LT(left[0], 0.1f);
    EXPECT_FLOAT_EQ(left[1], 1.0f);
}

TEST(BlobFilterOutline, BitmapMatchesTheReferenceShape) {
    // A: a T whose bar is at the bottom (smallest y), B: the same T upright (bar at the largest y).
    Started s({"..........", ".###..#...", "..#...#...", "..#..###..", "..........", ".........."});
    blob::FilterSpec filter;
    filter.criterion = 55;
    filter.set("pixels", "010,010,111");  // first row the top: this is A's shape
    blob::rateBlobs(s.run, filter);
    // A agrees in 9 cells, B in 5 (the middle column and the middle row).
    EXPECT_FLOAT_EQ(s.run.weight(s.run.blobs()[0]), 1.0f);
    EXPECT_FLOAT_EQ(s.run.weight(s.run.blobs()[1]), 5.0f / 9.0f);
    ASSERT_NE(filter.find("_hist"), nullptr);
    EXPECT_EQ(*filter.find("_hist"), "010010111");
    EXPECT_EQ(*filter.find("_features"), "3,3");

    // A changed reference rebuilds the cache; a 1 x 1 grid sees both blobs as mostly shape.
    filter.set("features", "1");
    blob::rateBlobs(s.run, filter);
    EXPECT_EQ(*filter.find("_hist"), "1");
    EXPECT_FLOAT_EQ(s.run.weight(s.run.blobs()[0]), 1.0f);
    EXPECT_FLOAT_EQ(s.run.weight(s.run.blobs()[1]), 1.0f);

    // No reference: nothing is rated.
    blob::FilterSpec empty;
    empty.criterion = 55;
    s.run.setWeight(s.run.blobs()[0], 0.25f);
    blob::rateBlobs(s.run, empty);
    EXPECT_FLOAT_EQ(s.run.weight(s.run.blobs()[0]), 0.25f);
}

TEST(BlobFilterOutline, RatesOnlyTheBlobsKeptOnTheTab) {
    Started s({"........", ".##..#..", ".##.....", "........"});
    const std::uint32_t dropped = s.run.blobs()[1];
    s.run.drop(dropped);
    const float before = s.run.weight(dropped);
    for (const int criterion : {86, 100, 20, 66, 62}) {
        SCOPED_TRACE(criterion);
        s.rate(criterion);
        EXPECT_FLOAT_EQ(s.run.weight(dropped), before);
        EXPECT_GT(s.run.weight(s.run.blobs()[0]), 0.0f);
    }
}

TEST(BlobFilterOutlineModule, TouchesAnotherKeepsTheTouchingBlobsAndBadCoordinatesAreReported) {
    ModuleRunner runner{modules::BlobFilterCoreDefinition, "Blob_Filter"};
    runner.set("filters/tab/filter/filter_id", 107);  // yes/no: the default threshold keeps weight 1
    Pixels image = picture({"........", ".##g....", ".##g..#.", "........"});
    EXPECT_EQ(runner.run(image, 8, 4), 1);
    EXPECT_EQ(variableInt("BLOB_COUNT"), 2);
    EXPECT_NE(pixelAt(image, 8, 1, 1), 0u);
    EXPECT_NE(pixelAt(image, 8, 3, 1), 0u);
    EXPECT_EQ(pixelAt(image, 8, 6, 2), 0u);

    runner.set("filters/tab/filter/filter_id", 25);
    runner.set("filters/tab/filter/object_coord", "nowhere");
    variableStore().remove("SYSTEM_ERROR");
    image = picture({"........", ".##g....", ".##g..#.", "........"});
    EXPECT_EQ(runner.run(image, 8, 4), 1);
    char text[1024] = {};
    variableStore().getText("SYSTEM_ERROR", text, sizeof text);
    EXPECT_NE(std::string(text).find("object_coord"), std::string::npos) << text;
}

}  // namespace
}  // namespace oc::testing
