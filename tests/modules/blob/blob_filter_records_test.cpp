// Blob filter criteria rated from the blob records: colour sums, area, box, perimeter, centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "modules/blob/filter/criteria.h"
#include "modules/blob/filter/criteria_records.h"
#include "modules/blob/filter/filter_run.h"
#include "filter_rating.h"
#include "modules/blob/module_runner.h"
#include "vars/variable_store.h"

namespace oc {
namespace {

using Parameters = std::vector<std::pair<const char*, const char*>>;

// The weight a blob has before any criterion rates it.
float startWeight(std::uint32_t label) { return static_cast<float>(label / 57600000.0); }

// A labelled picture; blob(i) is the i-th blob in the order of its first pixel.
struct Scene {
    // Declared before run, so the picture is built before run and outlives it; the constructor
    // hands run.start a pointer into this buffer.
    testing::Pixels image;
    int width;
    int height;
    blob::FilterRun run;

    // The optional paint callback recolours pixels after the text picture is built and before the
    // run starts, so labelling and colour sums see the painted values; kFourBlobs needs
    // paintColorSquare to give blob C its colour.
    Scene(const std::vector<std::string>& rows, void (*paint)(testing::Pixels&, int) = nullptr)
        : image(testing::picture(rows)), width(static_cast<int>(rows[0].size())), height(static_cast<int>(rows.size())) {
        // Painting must come before start: painting afterwards would leave the run labelled from
        // the text picture's colours.
        if (paint != nullptr) paint(image, width);
        EXPECT_TRUE(run.start(image.data(), width, height));
    }
    // i counts from 0 in first-pixel order, so blob(0) is the blob whose first pixel comes first
    // in row-major order.
    std::uint32_t blob(int i) const { return run.blobs()[static_cast<std::size_t>(i)]; }
    // Each call rates every blob kept on the run's current tab again, so a later rate overwrites
    // the weights left by an earlier one.
    void rate(int criterion, const Parameters& parameters = {}) { testing::rateWith(run, criterion, parameters); }
    float weight(int i) const { return run.weight(blob(i)); }
    bool kept(int i) const { return run.isKept(blob(i)); }
    // Keeps on `tab` exactly the blobs whose flag in `mask` ("1" kept, "0" not) is set.
    void keepOnTab(int tab, const std::string& mask) {
        // Remembers the current tab so that keep and drop, which act on the tab chosen by setTab,
        // change only `tab` and the run is left on the tab it was on. Example: keepOnTab(1, "010")
        // drops blob 0, keeps blob 1 and drops blob 2 on tab 1; blobs past the end of the mask are
        // not touched.
        const int current = run.tab();
        run.setTab(tab);
        for (std::size_t i = 0; i < mask.size(); ++i) {
            if (mask[i] == '1') run.keep(blob(static_cast<int>(i)));
            else run.drop(blob(static_cast<int>(i)));
        }
        run.setTab(current);
    }
};

// Four blobs in a 12 x 10 image (row 0 first in memory):
//   A: white 3 x 3 square, columns 1-3, rows 1-3: area 9, perimeter 8, centre (2, 2), touches the
//      bottom and left borders;
//   B: grey (128) vertical line, column 8, rows 2-4: area 3, perimeter 3, centre (8, 3);
//   C: colour (blue 0, green 50, red 200) 2 x 2 square, columns 5-6, rows 6-7: area 4, perimeter 4,
//      centre (5.5, 6.5);
//   D: white diagonal (8, 6), (9, 7), (10, 8): area 3, perimeter 3, centre (9, 7), touches the top
//      and right borders.
const std::vector<std::string> kFourBlobs = {
    "............",  //
    ".###........",  //
    ".###....g...",  //
    ".###....g...",  //
    "........g...",  //
    "............",  //
    ".....cc.#...",  //
    ".....cc..#..",  //
    "..........#.",  //
    "............",  //
};

// Overwrites the four 'c' cells of kFourBlobs with the colour values listed for blob C; the cells
// keep their position, so C stays one 2 x 2 blob.
void paintColorSquare(testing::Pixels& image, int width) {
    for (int y = 6; y <= 7; ++y)
        for (int x = 5; x <= 6; ++x) testing::setPixel(image, width, x, y, 0, 50, 200);
}

// No weight in the table is negative, so -1 can mark a blob the criterion leaves alone; the test
// then expects that blob's starting weight instead.
constexpr double kUnrated = -1.0;  // the blob keeps its starting weight

// One row of the hand-worked table: a criterion, its parameters, the weight expected for each of A
// to D and the keep flags expected afterwards.
struct FixedWeightCase {
    const char* name;
    int criterion;
    Parameters parameters;
    // Expected weights of A, B, C and D, the blobs in first-pixel order, or kUnrated for a blob
    // whose starting weight must survive.
    double a, b, c, d;
    // Most criteria leave every blob kept; only the border and centre-distance rows change keep
    // flags, so only those rows set this.
    const char* kept = "1111";  // kept flags on the tab afterwards, blobs A to D
};

// Weights worked out by hand from the blobs above (W = 12, H = 10).
const FixedWeightCase kFixedWeightCases[] = {
    // Size
    {"Largest", 21, {}, 1, 0, 1.0 / 6, 0},
    {"Smallest", 34, {}, 0, 1, 5.0 / 6, 1},
    {"BiggerThan", 8, {{"minimum_size", "4"}}, 1, 0, 1, 0},
    {"SmallerThan", 33, {{"maximum_size", "4"}}, 0, 1, 0, 1},
    {"AtLeast", 3, {{"minimum_size", "3"}}, 0, kUnrated, 1, kUnrated},
    {"AtMost", 4, {{"maximum_size", "9"}}, kUnrated, 0, 1, 0},
    {"SizeSimilarTo", 102, {{"similar_size", "6"}}, 6.0 / 9, 0.5, 4.0 / 6, 0.5},
    {"SizeSimilarToMean", 139, {{"threshold", "0.5"}}, 4.0 / 9, 0.75, 1, 0.75},   // mean 19 / 4 = 4
    {"SizeSimilarToMedian", 142, {{"threshold", "0.5"}}, 4.0 / 9, 0.75, 1, 0.75},  // 3 3 [4] 9
    {"MostCommonSize", 85, {{"window_size", "4"}, {"threshold", "0.7"}}, 0, 1, 1, 1},
    {"Widest", 40, {}, 2.0 / 12, 0, 1.0 / 12, 2.0 / 12},
    {"Narrow", 6, {}, 10.0 / 12, 1, 11.0 / 12, 10.0 / 12},
    {"Tallest", 18, {}, 0.2, 0.2, 0.1, 0.2},
    {"Shortest", 32, {}, 0.8, 0.8, 0.9, 0.8},
    {"WiderThan", 134, {{"amount", "1"}}, 1, 0, 1, 1},
    {"NarrowerThan", 135, {{"amount", "1"}}, 0, 1, 1, 0},
    {"TallerThan", 136, {{"amount", "2"}}, 1, 1, 0, 1},
    {"ShorterThan", 137, {{"amount", "1"}}, 0, 0, 1, 0},
    // Shape
    {"Aspect", 63, {{"ratio", "0.5"}}, 0.5, 2.0 / 3, 0.5, 0.5},
    {"Boxed", 56, {}, 1, 1, 1, 1.0 / 3},
    {"PerimiterPerArea", 70, {}, 8.0 / 9, 1, 1, 1},
    {"AreaPerPerimiter", 81, {}, 1.0 / 9, 1, 1, 1},
    {"AreaPerPerimiterSquared", 141, {}, 9.0 / 64, 1.0 / 3, 0.25, 1.0 / 3},
    {"Squareish", 42, {}, 2.0 / 3, 1 / std::sqrt(3.0), 0.5, 1 / std::sqrt(3.0)},
    {"Triangular", 35, {}, 2 / std::sqrt(18.0), 1 / std::sqrt(6.0), 1 / std::sqrt(8.0), 1 / std::sqrt(6.0)},
    // Colour; intensities J: A 255, B 128, C 83, D 255
    {"Brightness", 124, {}, 765.0 / 768, 0.5, 1000.0 / 3072, 765.0 / 768},
    {"Darkness", 125, {}, 3.0 / 768, 0.5, 2072.0 / 3072, 3.0 / 768},
    {"Brightest", 10, {}, 1, 384.0 / 765, 250.0 / 765, 1},
    {"Darkest", 12, {}, 12.0 / 2072, 1536.0 / 2072, 1, 12.0 / 2072},
    {"BrighterThan", 64, {{"intensity", "128"}}, 1, 0, 0, 1},
    {"DarkerThan", 65, {{"intensity", "128"}}, 0, 1, 1, 0},
    {"ColorAmount", 87, {}, 0, 0, 1600.0 / 2048, 0},
    {"GrayAmount", 88, {}, 1, 1, 448.0 / 2048, 1},
    {"RedAmount", 128, {}, 0, 0, 1400.0 / 2048, 0},
    {"GreenAmount", 129, {}, 0, 0, 0, 0},
    {"BlueAmount", 130, {}, 0, 0, 0, 0},
    {"IntensitySimilarToMean", 140, {}, 180.0 / 255, 128.0 / 180, 83.0 / 180, 180.0 / 255},  // mean 721 / 4
    {"IntensitySimilarToMedian", 147, {}, 129.0 / 255, 128.0 / 129, 83.0 / 129, 129.0 / 255},
    {"ColorSimilarToMedian", 146, {},  // medians: red 201, green 129, blue 129
     (201.0 / 255 + 129.0 / 255 + 129.0 / 255) / 3, (128.0 / 201 + 128.0 / 129 + 128.0 / 129) / 3,
     (200.0 / 201 + 50.0 / 129 + 0.0) / 3, (201.0 / 255 + 129.0 / 255 + 129.0 / 255) / 3},
    {"MostCommonIntensity", 138, {{"window_size", "4"}, {"threshold", "0.6"}}, 1, 0, 1, 1},
    // Target red: I = 85, t = (384, 0, 0), N = 384^2; C: J' = 83, u = (308, 77, 0)
    {"ClosestRgb", 27, {{"rgb_color", "#FF0000"}}, 5.0 / 9, 5.0 / 9, 1 - 5929.0 / 147456, 5.0 / 9},
    // Location
    {"Top", 38, {}, 0.04, 0.09, 0.4225, 0.49},
    {"Bottom", 9, {}, 0.96, 0.91, 0.5775, 0.51},
    {"Left", 22, {}, 1 - 4.0 / 144, 1 - 64.0 / 144, 1 - 30.25 / 144, 1 - 81.0 / 144},
    {"Right", 28, {}, 4.0 / 144, 64.0 / 144, 30.25 / 144, 81.0 / 144},
    {"TopLeft", 94, {}, 20.0 / 120, 12.0 / 120, 42.25 / 120, 21.0 / 120},
    {"TopRight", 95, {}, 4.0 / 120, 24.0 / 120, 35.75 / 120, 63.0 / 120},
    {"BottomLeft", 96, {}, 80.0 / 120, 28.0 / 120, 22.75 / 120, 9.0 / 120},
    {"BottomRight", 97, {}, 16.0 / 120, 56.0 / 120, 19.25 / 120, 27.0 / 120},
    {"Center", 11, {}, 1 - 25.0 / 61, 1 - 8.0 / 61, 1 - 2.5 / 61, 1 - 13.0 / 61},
    {"Outward", 26, {}, 25.0 / 61, 8.0 / 61, 2.5 / 61, 13.0 / 61},
    {"HorizontalCenter", 75, {}, 1 - 16.0 / 36, 1 - 4.0 / 36, 1 - 0.25 / 36, 1 - 9.0 / 36},
    {"VerticalCenter", 76, {}, 1 - 9.0 / 25, 1 - 4.0 / 25, 1 - 2.25 / 25, 1 - 4.0 / 25},
    {"AboveY", 43, {{"y_coordinate", "3"}}, 0, 1, 1, 1},
    {"BelowY", 44, {{"y_coordinate", "3"}}, 1, 0, 0, 0},
    {"LeftOfX", 45, {{"x_coordinate", "5.5"}}, 1, 0, 0, 0},
    {"RightOfX", 46, {{"x_coordinate", "5.5"}}, 0, 1, 1, 1},
    {"NearestX", 132, {{"x_coord", "3"}}, 1 - 1.0 / 81, 1 - 25.0 / 81, 1 - 6.25 / 81, 1 - 36.0 / 81},
    {"NearestY", 133, {{"y_coord", "8"}}, 1 - 36.0 / 64, 1 - 25.0 / 64, 1 - 2.25 / 64, 1 - 1.0 / 64},
    {"TouchesBorder", 60, {}, 1, 0, 0, 1, "1001"},
    {"TouchesBottomBorder", 108, {}, 1, 0, 0, 0, "1000"},
    {"TouchesTopBorder", 109, {}, 0, 0, 0, 1, "0001"},
    {"TouchesLeftBorder", 110, {}, 1, 0, 0, 0, "1000"},
    {"TouchesRightBorder", 111, {}, 0, 0, 0, 1, "0001"},
    {"AvoidsBorder", 61, {}, 0, 1, 1, 0, "0110"},
    {"AvoidsBottomBorder", 112, {}, 0, 1, 1, 1, "0111"},
    {"AvoidsTopBorder", 113, {}, 1, 1, 1, 0, "1110"},
    {"AvoidsLeftBorder", 114, {}, 0, 1, 1, 1, "0111"},
    {"AvoidsRightBorder", 115, {}, 1, 1, 1, 0, "1110"},
    // Centres against each other; squared distances AB 37, AC 32.5, AD 74, BC 18.5, BD 17, CD 12.5
    {"CogNearerThan", 92, {{"distance", "5"}}, 0, 1, 1, 1, "0111"},
    {"CogNearerThanNone", 92, {{"distance", "3"}}, 0, 0, 0, 0, "0000"},
    {"CogFurtherThan", 93, {{"distance", "5"}}, 1, 0, 0, 0, "1000"},
    {"Above", 1, {{"object", "0"}}, 0, 0, 1 - 6.25 / 36, 1 - 12.25 / 36},  // nearest lower: -, A, B, C
    {"Below", 5, {{"object", "0"}}, 1 - 12.25 / 36, 35.0 / 36, 1 - 12.25 / 36, 0},  // C, D, D, -
    {"LeftOf", 23, {{"object", "0"}}, 0.19, 0.36, 0.99, 0},  // nearest to the right: C, D, D, -
    {"RightOf", 29, {{"object", "0"}}, 0, 0.51, 0.19, 0.99},  // nearest to the left: -, C, A, C
    {"Between", 7, {{"object", "0"}}, 0, 1, 1, 0},
};

// Lets gtest print a failing case by its name rather than dumping the struct's bytes.
void PrintTo(const FixedWeightCase& c, std::ostream* out) { *out << c.name; }

class FixedWeights : public ::testing::TestWithParam<FixedWeightCase> {};

// Each case builds its own Scene, so no weight or tab change from an earlier case can leak into
// this one.
TEST_P(FixedWeights, RateTheFourBlobsAsWorkedOutByHand) {
    const FixedWeightCase& c = GetParam();
    Scene scene(kFourBlobs, paintColorSquare);
    // Checked first so that a labelling change which splits or merges blobs fails here, not as a
    // confusing weight mismatch.
    ASSERT_EQ(scene.run.blobCount(), 4);
    scene.rate(c.criterion, c.parameters);
    const double expected[] = {c.a, c.b, c.c, c.d};
    for (int i = 0; i < 4; ++i) {
        // A case marked kUnrated expects the weight startWeight computes from that blob's label,
        // e.g. AtLeast with minimum 3 leaves B and D at theirs.
        const double want = expected[i] == kUnrated ? startWeight(scene.blob(i)) : expected[i];
        // The tolerance absorbs float rounding against the double fractions of the table;
        // "ABCD"[i] names the blob in the message.
        EXPECT_NEAR(scene.weight(i), want, 1e-5) << "blob " << "ABCD"[i];
        EXPECT_EQ(scene.kept(i), c.kept[i] == '1') << "blob " << "ABCD"[i];
    }
}

// Each instance is named after its case, so a failure reads as, e.g., .../Largest; names must stay
// unique, which is why the second CogNearerThan row is CogNearerThanNone.
INSTANTIATE_TEST_SUITE_P(BlobFilterRecords, FixedWeights, ::testing::ValuesIn(kFixedWeightCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Edge cases ----------------------------------------------------------------------------------

TEST(BlobFilterRecords, LargestGivesEveryTiedLargestBlobOne) {
    // Two 2 x 2 squares tie for largest at area 4 and a lone pixel has area 1: both squares must
    // get 1, not only the first one found.
    Scene scene({
        "..........",
        ".##..##...",
        ".##..##.#.",
        "..........",
    });
    scene.rate(21);
    EXPECT_EQ(scene.weight(0), 1.0f);
    EXPECT_EQ(scene.weight(1), 1.0f);
    EXPECT_EQ(scene.weight(2), 0.0f);

    // All blobs of equal area: every blob is largest and gets 1.
    Scene equal({"......", ".#.#..", "......"});
    equal.rate(21);
    EXPECT_EQ(equal.weight(0), 1.0f);
    EXPECT_EQ(equal.weight(1), 1.0f);
}

TEST(BlobFilterRecords, BiggerThanKeepsBlobsOfExactlyTheMinimumSize) {
    // Left: 10 x 10 = 100 pixels. Right: columns 13 to 21 over rows 1 to 11, 9 x 11 = 99 pixels,
    // one short of the minimum.
    std::vector<std::string> rows(13, std::string(24, '.'));
    for (int y = 1; y <= 10; ++y) {
        for (int x = 1; x <= 10; ++x) rows[y][x] = '#';  // 100 pixels
        for (int x = 13; x <= 21; ++x) rows[y][x] = '#';
    }
    for (int x = 13; x <= 21; ++x) rows[11][x] = '#';  // 9 x 11 = 99 pixels
    Scene scene(rows);
    // The areas are checked before rating so that the boundary test really sits at 100 versus 99.
    ASSERT_EQ(scene.run.record(scene.blob(0)).area, 100u);
    ASSERT_EQ(scene.run.record(scene.blob(1)).area, 99u);
    // With minimum 100 the blob of exactly 100 gets 1 and the one of 99 gets 0: the bound is
    // inclusive.
    scene.rate(8, {{"minimum_size", "100"}});
    EXPECT_EQ(scene.weight(0), 1.0f);
    EXPECT_EQ(scene.weight(1), 0.0f);
}

TEST(BlobFilterRecords, MostCommonSizeWithOneBlobDependsOnTheWindow) {
    // A single blob of area 2. In windowRulePlainly a lone blob ends with lo = 0 and hi = 2, a
    // count of 3, which matches the weight 1 at window 3 and 0 at window 4 expected here.
    Scene scene({"....", ".##.", "...."});
    scene.rate(85, {{"window_size", "3"}, {"threshold", "0.9"}});
    EXPECT_EQ(scene.weight(0), 1.0f);
    scene.rate(85, {{"window_size", "4"}, {"threshold", "0.9"}});
    EXPECT_EQ(scene.weight(0), 0.0f);
}

TEST(BlobFilterRecords, AreaAndPerimeterRatiosGiveOneToAOnePixelLine) {
    // A 7-pixel line, where area and perimeter both count 7, beside a 3 x 3 square with area 9 and
    // perimeter 8, as for blob A in kFourBlobs.
    Scene scene({"..........", ".#######..", "..........", ".###......", ".###......", ".###......", ".........."});
    ASSERT_EQ(scene.run.blobCount(), 2);
    scene.rate(81);
    EXPECT_EQ(scene.weight(0), 1.0f);
    EXPECT_NEAR(scene.weight(1), 1.0 / 9, 1e-6);
    // The inverse ratio: the line again gets 1, the square 8/9, the same as blob A's row for this
    // criterion.
    scene.rate(70);
    EXPECT_EQ(scene.weight(0), 1.0f);
    EXPECT_NEAR(scene.weight(1), 8.0 / 9, 1e-6);
}

TEST(BlobFilterRecords, CircularAreaIsCappedAtOneAndFallsForALongLine) {
    std::vector<std::string> rows(5, std::string(24, '.'));
    // A single-pixel row has area equal to perimeter, so only the length changes the ratio.
    rows[1].replace(1, 20, std::string(20, '#'));  // A = P = 20
    rows[3].replace(1, 2, "##");                    // A = P = 2
    Scene scene(rows);
    scene.rate(31);
    // 12.566371 is 4 pi: 4 pi x 20 / (1.25 x 20²) is about 0.503 for the long line; the 2-pixel
    // line works out to about 5.03 and is capped at 1.
    EXPECT_NEAR(scene.weight(0), 12.566371 * 20 / (1.25 * 400), 1e-6);
    EXPECT_EQ(scene.weight(1), 1.0f);
}

// The window rule written out plainly: a scan around every rank.
template <class Close>
std::vector<float> windowRulePlainly(std::vector<blob::KeyedBlob> blobs, int window, Close close) {
    // Ranks are the 1-based positions after sorting by key; the caller's list is taken by value,
    // so its order is untouched.
    std::sort(blobs.begin(), blobs.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    const long n = static_cast<long>(blobs.size());
    // Indexed directly by label, so labels must run from 1 to the blob count; slot 0 stays unused.
    std::vector<float> weights(blobs.size() + 1);
    for (long p = 1; p <= n; ++p) {
        // lo and hi walk outward from rank p while close() holds between the neighbouring key and
        // p's key (the smaller key first); hi - lo + 1 is then compared with the window. Example:
        // one blob gives lo 0, hi 2, count 3.
        long lo = p - 1;
        while (lo > 1 && close(blobs[lo - 1].key, blobs[p - 1].key)) --lo;
        long hi = p + 1;
        while (hi <= n && close(blobs[p - 1].key, blobs[hi - 1].key)) ++hi;
        weights[blobs[p - 1].label] = hi - lo + 1 >= window ? 1.0f : 0.0f;
    }
    return weights;
}

TEST(BlobFilterRecords, WindowRuleSweepMatchesTheScanAroundEveryBlob) {
    // A one-pixel picture: the run only supplies the weight table that rateByWindow writes into.
    Scene scene({"...", ".#.", "..."});  // a run whose records take the weights
    std::mt19937 random(7);
    for (int trial = 0; trial < 200; ++trial) {
        // Blob counts cycle through 1 to 40, so lone blobs and crowded lists both occur.
        const int n = 1 + trial % 40;
        // Key spreads of 4, 256 and 5000 give many ties, some ties and almost none.
        const std::uint32_t spread = trial % 3 == 0 ? 4 : trial % 3 == 1 ? 256 : 5000;
        std::vector<blob::KeyedBlob> blobs;
        // Labels 1 to n match the plain rule's label-indexed weights; keys start at 1, so bySize
        // never divides by zero.
        for (int i = 1; i <= n; ++i) blobs.push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(1 + random() % spread)});
        const int window = 1 + trial % 7;
        // The limit runs from 0 to 100, so it covers both a percentage for bySize and a key
        // difference for byIntensity.
        const std::int64_t limit = trial % 101;
        // Called with the smaller key first, so the ratio is a percentage from 0 to 100; keys 3
        // and 4 give 75, close for any limit up to 75.
        auto bySize = [&](std::uint32_t a, std::uint32_t b) { return static_cast<std::int64_t>(100ull * a / b) >= limit; };
        auto byIntensity = [&](std::uint32_t a, std::uint32_t b) { return static_cast<std::int64_t>(b) - a <= limit; };
        const auto check = [&](auto close) {
            // rateByWindow gets its own copy, so the plain rule still starts from the same
            // unsorted list.
            std::vector<blob::KeyedBlob> sorted = blobs;
            blob::rateByWindow(scene.run, sorted, window, close);
            const std::vector<float> expected = windowRulePlainly(blobs, window, close);
            for (int i = 1; i <= n; ++i) {
                // ASSERT inside the lambda returns from this check only, so the other closeness
                // rule still runs for this trial.
                ASSERT_EQ(scene.run.weight(static_cast<std::uint32_t>(i)), expected[static_cast<std::size_t>(i)])
                    << "trial " << trial << " blob " << i;
            }
        };
        check(bySize);
        check(byIntensity);
    }
}

// Through the module: the removal happens before the thresholds, so none of them brings the lone
// blob back.
TEST(BlobFilterRecords, CogNearerThanRemovesALoneBlobWhateverTheThresholds) {
    // The pair at columns 1 and 3 sits 2 apart, within the distance of 3; the pixel at column 10
    // is at least 7 from both.
    const std::vector<std::string> rows = {"..............", ".#.#......#...", ".............."};
    for (const char* invert : {"FALSE", "TRUE"}) {
        for (const char* threshold : {"1.0", "0.5", "2"}) {
            testing::ModuleRunner runner(modules::BlobFilterCoreDefinition, "Blob_Filter");
            runner.set("filters/tab/filter/filter_id", 92);
            runner.set("filters/tab/filter/distance", "3");
            runner.set("filters/tab/filter/weight_threshold", threshold);
            runner.set("filters/tab/filter/invert_threshold", invert);
            testing::Pixels image = testing::picture(rows);
            ASSERT_EQ(runner.run(image, 14, 3), 1);
            // The lone blob is gone under every threshold and either invert setting.
            EXPECT_EQ(testing::pixelAt(image, 14, 10, 1), 0u) << "invert " << invert << ", threshold " << threshold;
            const bool pairKept = testing::pixelAt(image, 14, 1, 1) != 0 && testing::pixelAt(image, 14, 3, 1) != 0;
            // The pair has weight 1: at or above the threshold unless it is 2, below it only then.
            EXPECT_EQ(pairKept, (std::string(invert) == "FALSE") != (std::string(threshold) == "2"));
        }
    }
}

// ---- "Closest RGB" colour texts --------------------------------------------------------------------

TEST(BlobFilterRecords, ClosestRgbGivesZeroForABlackOrMissingColor) {
    Scene scene(kFourBlobs, paintColorSquare);
    // An empty text, a plain 0, hex black and decimal black must all read as black.
    for (const char* black : {"", "0", "#000000", "0,0,0"}) {
        scene.rate(27, {{"rgb_color", black}});
        for (int i = 0; i < 4; ++i) EXPECT_EQ(scene.weight(i), 0.0f) << '"' << black << "\" blob " << i;
    }
    // No rgb_color parameter at all is treated like black.
    scene.rate(27);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(scene.weight(i), 0.0f);
}

// One text form paired with the hex form of the colour it must read as.
struct ColorText {
    const char* text;
    const char* same;  // a text of the same colour in "#RRGGBB" form
};

// Quotes the text so that a leading space, as in " #c83200", shows in the test name output.
void PrintTo(const ColorText& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class ClosestRgbTexts : public ::testing::TestWithParam<ColorText> {};

TEST_P(ClosestRgbTexts, ReadTheSameColorAsItsHexForm) {
    // Published before rating, so the "[TARGET_COLOUR]" text can be replaced by the variable's
    // value.
    publishText("TARGET_COLOUR", "#C83200");
    Scene scene(kFourBlobs, paintColorSquare);
    std::vector<float> viaText, viaHex;
    scene.rate(27, {{"rgb_color", GetParam().text}});
    for (int i = 0; i < 4; ++i) viaText.push_back(scene.weight(i));
    scene.rate(27, {{"rgb_color", GetParam().same}});
    for (int i = 0; i < 4; ++i) viaHex.push_back(scene.weight(i));
    // Exact equality: the same colour read two ways must give the same weights, not merely close
    // ones.
    EXPECT_EQ(viaText, viaHex);
    // Rules out a pass in which both texts read as black and every weight is 0.
    EXPECT_GT(*std::max_element(viaHex.begin(), viaHex.end()), 0.0f);  // some blob is near the colour
}

// The packed cases follow from the byte values: 12800 is 50 x 256, so red is 0 and green 50
// (#003200); 25800 is 100 x 256 + 200, so red 200, green 100. The cases also expect "128" to read
// as grey 128 and "999" as white.
INSTANTIATE_TEST_SUITE_P(BlobFilterRecords, ClosestRgbTexts,
                         ::testing::Values(ColorText{"200,50,0", "#C83200"}, ColorText{"200 50 0", "#C83200"},
                                           ColorText{" #c83200", "#C83200"}, ColorText{"C83200", "#C83200"},
                                           ColorText{"[TARGET_COLOUR]", "#C83200"},
                                           ColorText{"12800", "#003200"},   // packed: red low byte, green middle
                                           ColorText{"0025800", "#C86400"},  // packed: leading zeros count as digits
                                           ColorText{"128", "#808080"}, ColorText{"999", "#FFFFFF"}));

// ---- Relations with other tabs ----------------------------------------------------------------------

// A ring (columns 1-5, rows 1-5) around a dot (3, 3): both centred on (3, 3); a third blob apart.
const std::vector<std::string> kRingAndDot = {
    "...........",  //
    ".#####.....",  //
    ".#...#.....",  //
    ".#.#.#..##.",  //
    ".#...#..##.",  //
    ".#####.....",  //
    "...........",  //
};
// Indices in first-pixel order: the ring starts at (1, 1), then row 3 meets the dot at column 3
// before the third blob at column 8.
constexpr int kRing = 0, kDot = 1, kApart = 2;

TEST(BlobFilterRecords, OverlapsFindsBlobsWithTheSameCenterOnTheObjectTab) {
    Scene scene(kRingAndDot);
    ASSERT_EQ(scene.run.blobCount(), 3);
    scene.keepOnTab(1, "010");  // tab 1 keeps the dot only
    // The ring and the dot are both centred on (3, 3); the third blob's centre (8.5, 3.5) matches
    // neither.
    scene.rate(57, {{"object", "1"}});
    EXPECT_EQ(scene.weight(kRing), 1.0f);
    EXPECT_EQ(scene.weight(kDot), 1.0f);
    EXPECT_EQ(scene.weight(kApart), 0.0f);

    // Current tab 0 keeps the ring and the third blob; after rating again the ring's weight is
    // expected to drop to 0.
    scene.keepOnTab(0, "101");  // the dot is no longer kept on the current tab
    scene.rate(57, {{"object", "1"}});
    EXPECT_EQ(scene.weight(kRing), 0.0f);
}

TEST(BlobFilterRecords, WithinAndAroundCompareCentersWithBoxesOfTheObjectTab) {
    Scene scene(kRingAndDot);
    scene.keepOnTab(1, "100");  // the ring
    // With the ring on tab 1, the dot's centre (3, 3) lies inside the ring's box, columns 1 to 5
    // by rows 1 to 5; the third blob's centre lies outside it.
    scene.rate(41, {{"object", "1"}});
    EXPECT_EQ(scene.weight(kDot), 1.0f);
    EXPECT_EQ(scene.weight(kRing), 0.0f);  // never measured against itself
    EXPECT_EQ(scene.weight(kApart), 0.0f);

    scene.keepOnTab(1, "010");  // the dot
    // The reverse test: the ring's box holds the centre of the dot kept on tab 1, so the ring gets
    // 1 and the others 0.
    scene.rate(2, {{"object", "1"}});
    EXPECT_EQ(scene.weight(kRing), 1.0f);
    EXPECT_EQ(scene.weight(kDot), 0.0f);
    EXPECT_EQ(scene.weight(kApart), 0.0f);
}

TEST(BlobFilterRecords, AboveRatesOnlyBlobsKeptOnTheObjectTab) {
    Scene scene(kFourBlobs, paintColorSquare);
    scene.keepOnTab(2, "0010");  // tab 2 keeps C only
    scene.rate(1, {{"object", "2"}});
    // C's weight equals the value it gets in the table's Above row; the blobs not kept on tab 2
    // get 0.
    EXPECT_NEAR(scene.weight(2), 1 - 6.25 / 36, 1e-6);
    for (int i : {0, 1, 3}) EXPECT_EQ(scene.weight(i), 0.0f) << i;
}

TEST(BlobFilterRecords, AnObjectTabOutOfRangeKeepsNoBlob) {
    // The object tabs named here fall outside the tabs 0 to 5.
    for (const char* object : {"-1", "6", "99"}) {
        Scene scene(kRingAndDot);
        for (int criterion : {1, 5, 23, 29, 7, 41, 2, 57}) {
            // Every relation criterion, finding no blob on such a tab, gives every blob 0.
            scene.rate(criterion, {{"object", object}});
            for (int i = 0; i < 3; ++i) EXPECT_EQ(scene.weight(i), 0.0f) << criterion << " object " << object;
        }
        // Join with an unusable object tab must leave the current tab's keep flags exactly as they
        // were: only the ring kept.
        scene.keepOnTab(0, "100");
        scene.rate(98, {{"object", object}});
        EXPECT_TRUE(scene.kept(kRing));
        EXPECT_FALSE(scene.kept(kDot));
        EXPECT_FALSE(scene.kept(kApart));
    }
}

TEST(BlobFilterRecords, JoinBringsBackTheObjectTabsBlobsWithWeightOne) {
    Scene scene(kRingAndDot);
    // Tab 3 keeps the dot and the third blob; the current tab 0 then keeps only the ring.
    scene.keepOnTab(3, "011");
    scene.keepOnTab(0, "100");  // the current tab dropped the dot and the third blob
    scene.run.setWeight(scene.blob(kRing), 0.25f);
    // Join restores tab 3's blobs to the current tab with weight 1, while the ring, already kept,
    // holds the 0.25 set just before.
    scene.rate(98, {{"object", "3"}});
    EXPECT_TRUE(scene.kept(kDot));
    EXPECT_TRUE(scene.kept(kApart));
    EXPECT_EQ(scene.weight(kDot), 1.0f);
    EXPECT_EQ(scene.weight(kApart), 1.0f);
    EXPECT_TRUE(scene.kept(kRing));
    EXPECT_EQ(scene.weight(kRing), 0.25f);
}

TEST(BlobFilterRecords, CriteriaRateOnlyTheBlobsKeptOnTheCurrentTab) {
    Scene scene(kFourBlobs, paintColorSquare);
    scene.keepOnTab(0, "0110");
    // Only B (area 3) and C (area 4) are rated: C gets 1 and B 0, while A and D keep their
    // starting weights although A is the largest blob.
    scene.rate(21);  // over B (3) and C (4) only
    EXPECT_EQ(scene.weight(0), startWeight(scene.blob(0)));
    EXPECT_EQ(scene.weight(1), 0.0f);
    EXPECT_EQ(scene.weight(2), 1.0f);
    EXPECT_EQ(scene.weight(3), startWeight(scene.blob(3)));
}

}  // namespace
}  // namespace oc
