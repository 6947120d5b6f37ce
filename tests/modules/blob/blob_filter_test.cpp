// Blob_Filter as a module: its settings, the thresholds and ranking, painting and published results.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "modules/blob/blob_filter.h"
#include "module_runner.h"

namespace oc::testing {
namespace {

using modules::BlobFilterCore;

constexpr int kUnknownCriterion = 16;  // rates nothing: blobs keep their starting weights label / 57600000
// Criterion ids given to filter_id. The tests below show the behaviour of each one: kLargest gives
// the 3x3 square weight 1, the 2x2 square 3/8 and single pixels 0; kBiggerThan compares area with
// minimum_size; kTouchesBorder is a yes/no criterion.
constexpr int kLargest = 21;
constexpr int kBiggerThan = 8;
constexpr int kTouchesBorder = 60;

// Four blobs, labelled in the order of their first pixel: 1 a 2x2 white square (area 4), 2 a single
// white pixel, 3 a 3x3 white square (area 9), 4 a single grey pixel.
const std::vector<std::string> kFourBlobs = {
    "............",
    ".##...#.....",
    ".##.........",
    "......###...",
    ".g....###...",
    "......###...",
    "............",
};
// These must match the picture's row length and row count, because runAndList and present() pass
// them as the image size and stride. Change them whenever kFourBlobs is edited.
constexpr int kWidth = 12;
constexpr int kHeight = 7;

std::string errorText() {
    // The buffer starts zeroed, so the returned text stops at the first NUL even when nothing is
    // written into it.
    char text[2048] = {};
    variableStore().getText("SYSTEM_ERROR", text, sizeof text);
    return text;
}

class BlobFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The variable store outlives each fixture. Without this removal, values published by an
        // earlier test would make the variableInt and variableExists checks pass or fail for the
        // wrong reason.
        for (const char* name : {"BLOB_FILTER_START_COUNT", "BLOB_FILTER_END_COUNT", "BLOB_COUNT", "BLOBS", "LARGEST",
                                 "LARGEST_2", "TAB1_LARGEST", "SYSTEM_ERROR"})
            variableStore().remove(name);
        // A run paints the image in place, so each test starts from a fresh copy of the picture.
        image = picture(kFourBlobs);
    }

    // Downcasts to reach results() and tabs(). A reference dynamic_cast throws std::bad_cast if
    // the runner holds another module type.
    BlobFilterCore& filter() { return dynamic_cast<BlobFilterCore&>(runner.module()); }
    // Sets a key of filter `number` (1 ...) of tab `tab` (1 ...).
    void setFilter(int tab, int number, const char* key, const char* value) {
        runner.set(path(tab, number, key).c_str(), value);
    }
    void setFilter(int tab, int number, const char* key, int value) { runner.set(path(tab, number, key).c_str(), value); }
    // The first tab and the first filter get no index suffix. For example, path(1, 1, "filter_id")
    // gives "filters/tab/filter/filter_id" and path(3, 2, "weight_threshold") gives
    // "filters/tab:3/filter:2/weight_threshold", the same forms checked with parameterText later
    // on.
    static std::string path(int tab, int number, const char* key) {
        std::string p = "filters/tab";
        if (tab > 1) p += ":" + std::to_string(tab);
        p += "/filter";
        if (number > 1) p += ":" + std::to_string(number);
        return p + "/" + key;
    }
    std::vector<std::uint32_t> runAndList() {
        // The run must report 1. results() is read only after it, so it holds the labels kept by
        // this run, in the module's output order.
        EXPECT_EQ(runner.run(image, kWidth, kHeight), 1);
        return filter().results();
    }
    // Which of the four blobs are still in the image (by one pixel of each).
    std::vector<bool> present() const {
        // Samples one pixel of each blob: (1, 1) in blob 1, (6, 1) in blob 2, (6, 3) at the
        // top-left of blob 3 and (1, 4) in blob 4. A removed blob is painted black, so it reads 0.
        return {pixelAt(image, kWidth, 1, 1) != 0, pixelAt(image, kWidth, 6, 1) != 0, pixelAt(image, kWidth, 6, 3) != 0,
                pixelAt(image, kWidth, 1, 4) != 0};
    }

    // The runner and its settings live for one test. Loops inside a test must therefore reset
    // every key they vary, or a setting leaks into the next case.
    ModuleRunner runner{modules::BlobFilterCoreDefinition, "Blob_Filter"};
    Pixels image;
};

TEST_F(BlobFilterTest, WithoutFiltersEveryBlobStaysAndNoFilterCountIsPublished) {
    const Pixels before = image;
    EXPECT_TRUE(runAndList().empty());
    EXPECT_EQ(image, before);
    // With no filter configured the counts still run: both START_COUNT and END_COUNT are 4, while
    // BLOB_COUNT stays 0 and BLOBS is never written.
    EXPECT_EQ(variableInt("BLOB_FILTER_START_COUNT"), 4);
    EXPECT_EQ(variableInt("BLOB_FILTER_END_COUNT"), 4);
    EXPECT_EQ(variableInt("BLOB_COUNT"), 0);
    EXPECT_FALSE(variableExists("BLOBS"));
}

TEST_F(BlobFilterTest, ImagesOfTwoPixelsOrLessAreLeftAloneAndPublishNothing) {
    // Each size has a width or a height of at most 2. The module returns 1, leaves the pixels
    // untouched and writes no START_COUNT.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {2, 9}, {9, 2}}) {
        Pixels tiny = filledImage(w, h, 200, 200, 200);
        const Pixels before = tiny;
        EXPECT_EQ(runner.run(tiny, w, h), 1);
        EXPECT_EQ(tiny, before);
        EXPECT_FALSE(variableExists("BLOB_FILTER_START_COUNT"));
    }
}

TEST_F(BlobFilterTest, BlobsTouchingTheEdgeAreCutByTheBlackFrame) {
    // A 5x4 all-white image is one blob. The run blacks out row 0 and column 0 but leaves the
    // interior pixel (2, 2) white.
    image = filledImage(5, 4, 255, 255, 255);
    EXPECT_EQ(runner.run(image, 5, 4), 1);
    EXPECT_EQ(variableInt("BLOB_FILTER_START_COUNT"), 1);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(pixelAt(image, 5, x, 0), 0u);
    EXPECT_EQ(pixelAt(image, 5, 0, 2), 0u);
    EXPECT_EQ(pixelAt(image, 5, 2, 2), 0xFFFFFFu);
}

// With a criterion that rates nothing the starting weights (growing with the label) rank the blobs,
// so the thresholds alone can be checked.
struct ThresholdCase {
    // Count and weight are held as text because the module also evaluates expressions such as
    // "[1+1]". An empty string selects the default.
    const char* name;
    const char* count;
    const char* weight;
    bool invertThreshold;
    bool invertCount;
    std::vector<std::uint32_t> results;
};

TEST_F(BlobFilterTest, ThresholdsRankLimitAndInvert) {
    char between2And3[32];
    // Twelve decimals print about 0.000000043403. This lies between blob 2's starting weight
    // 2/57600000 (about 3.47e-8) and blob 3's 3/57600000 (about 5.21e-8), so the inverted
    // threshold splits the blobs after label 2.
    std::snprintf(between2And3, sizeof between2And3, "%.12f", 2.5 / 57600000.0);
    const std::vector<ThresholdCase> cases = {
        {"weight 0 keeps all, best first", "0", "0", false, false, {4, 3, 2, 1}},
        {"default weight 1.0 keeps none", "", "", false, false, {}},
        {"count 2 keeps the two best", "2", "0", false, false, {4, 3}},
        {"count above 16384 means no limit", "20000", "0", false, false, {4, 3, 2, 1}},
        {"inverted count drops the two best", "2", "0", false, true, {2, 1}},
        {"inverted count 0 drops everything", "0", "0", false, true, {}},
        {"inverted threshold keeps the lower weights, lowest first", "0", between2And3, true, false, {1, 2}},
        {"count as a bracketed expression", "[1+1]", "0", false, false, {4, 3}},
    };
    for (const ThresholdCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs the unpainted picture back, because the previous case blacked out the
        // blobs it dropped.
        image = picture(kFourBlobs);
        // Every key is set in every case, so nothing from the previous case carries over.
        setFilter(1, 1, "filter_id", kUnknownCriterion);
        setFilter(1, 1, "count_threshold", c.count);
        setFilter(1, 1, "weight_threshold", c.weight);
        setFilter(1, 1, "invert_threshold", c.invertThreshold ? "TRUE" : "FALSE");
        setFilter(1, 1, "invert_count", c.invertCount ? "TRUE" : "FALSE");
        EXPECT_EQ(runAndList(), c.results);
        // Once a filter is configured, BLOB_COUNT and END_COUNT both equal the number of kept
        // blobs. Compare the test without filters, where BLOB_COUNT stays 0.
        EXPECT_EQ(variableInt("BLOB_COUNT"), static_cast<int>(c.results.size()));
        EXPECT_EQ(variableInt("BLOB_FILTER_END_COUNT"), static_cast<int>(c.results.size()));
        std::vector<bool> expected(4, false);
        // Maps labels 1 to 4 onto the indices 0 to 3 used by present().
        for (std::uint32_t label : c.results) expected[label - 1] = true;
        EXPECT_EQ(present(), expected);
    }
}

TEST_F(BlobFilterTest, LargestKeepsTheLargestAndCountsWidenTheChoice) {
    setFilter(1, 1, "filter_id", kLargest);
    // With the default weight threshold of 1.0, only a weight of exactly 1 passes, so only blob 3
    // is kept.
    EXPECT_EQ(runAndList(), (std::vector<std::uint32_t>{3}));

    image = picture(kFourBlobs);
    setFilter(1, 1, "weight_threshold", "0");
    setFilter(1, 1, "count_threshold", "3");
    EXPECT_EQ(runAndList(), (std::vector<std::uint32_t>{3, 1, 2}));  // weights 1, 3/8, 0, 0: ties in label order

    image = picture(kFourBlobs);
    // The count and weight settings from the previous run are still in place. Inverting the count
    // keeps exactly what count 3 dropped: the lowest-ranked blob 4.
    setFilter(1, 1, "invert_count", "TRUE");
    EXPECT_EQ(runAndList(), (std::vector<std::uint32_t>{4}));
}

TEST_F(BlobFilterTest, BiggerThanHonoursItsInvertedThreshold) {
    setFilter(1, 1, "filter_id", kBiggerThan);
    setFilter(1, 1, "minimum_size", "4");
    // Blob 1 has area exactly 4 and passes minimum_size 4, so the limit is inclusive. Here results
    // come out in label order.
    EXPECT_EQ(runAndList(), (std::vector<std::uint32_t>{1, 3}));
    image = picture(kFourBlobs);
    setFilter(1, 1, "invert_threshold", "TRUE");
    EXPECT_EQ(runAndList(), (std::vector<std::uint32_t>{2, 4}));
}

TEST_F(BlobFilterTest, LargestIsBackgroundRemovesItBeforeTheFiltersButCountsIt) {
    runner.set("largest_is_background", "TRUE");
    // Blob 3 is erased before any filter sees it, yet START_COUNT still counts it. No filter is
    // configured, so the result list is empty.
    EXPECT_TRUE(runAndList().empty());
    EXPECT_EQ(present(), (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(variableInt("BLOB_FILTER_START_COUNT"), 4);

    image = picture(kFourBlobs);
    setFilter(1, 1, "filter_id", kLargest);
    // Once blob 3 is gone, blob 1 (area 4) is the largest blob left.
    EXPECT_EQ(runAndList(), (std::vector<std::uint32_t>{1}));
}

TEST_F(BlobFilterTest, ShowModesPaintKeptBlobs) {
    setFilter(1, 1, "filter_id", kUnknownCriterion);
    setFilter(1, 1, "weight_threshold", "0");
    setFilter(1, 1, "count_threshold", "3");  // keeps blobs 4, 3, 2

    // Mode 3 paints each kept blob white, so grey blob 4 becomes 0xFFFFFF and dropped blob 1
    // becomes black.
    runner.set("show_mode", 3);
    runAndList();
    EXPECT_EQ(present(), (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(pixelAt(image, kWidth, 1, 4), 0xFFFFFFu);

    // Palette colours in the order the scan meets the kept blobs: blob 2, then 3, then 4.
    image = picture(kFourBlobs);
    runner.set("show_mode", 2);
    runAndList();
    EXPECT_EQ(pixelAt(image, kWidth, 6, 1), 0xFEFE00u);
    // (7, 5) lies inside blob 3.
    EXPECT_EQ(pixelAt(image, kWidth, 7, 5), 0xFE00FEu);
    EXPECT_EQ(pixelAt(image, kWidth, 1, 4), 0x00FEFEu);

    // Weights as grey: the tiny starting weights round to 0, raised to 1 so no kept blob vanishes.
    image = picture(kFourBlobs);
    runner.set("show_mode", 1);
    runAndList();
    EXPECT_EQ(pixelAt(image, kWidth, 6, 1), 0x010101u);
    // Blob 1 is not among the three kept, so it is black rather than grey.
    EXPECT_EQ(pixelAt(image, kWidth, 1, 1), 0u);
}

TEST_F(BlobFilterTest, WeightGrayScalesWithTheLargestWeight) {
    setFilter(1, 1, "filter_id", kLargest);
    setFilter(1, 1, "weight_threshold", "0");
    runner.set("show_mode", 1);
    runAndList();
    // With weight threshold 0, all four blobs are kept. Each grey level is the blob's weight
    // relative to the largest weight, times 255.5, truncated.
    EXPECT_EQ(pixelAt(image, kWidth, 6, 3), 0xFFFFFFu);  // weight 1: 255.5 -> 255
    EXPECT_EQ(pixelAt(image, kWidth, 1, 1), 0x5F5F5Fu);  // 3/8 x 255.5 = 95.8 -> 95
    EXPECT_EQ(pixelAt(image, kWidth, 6, 1), 0x010101u);  // weight 0 stays visible
}

TEST_F(BlobFilterTest, BlobsArrayFollowsTheRankOrSortSwitches) {
    // Kept: blob 3 centre (7, 4), blob 1 centre (1.5, 1.5), blob 4 centre (1, 4), blob 2 centre (6, 1).
    setFilter(1, 1, "filter_id", kLargest);
    setFilter(1, 1, "weight_threshold", "0");
    runner.set("create_blob_array_variable", "TRUE");
    struct Case {
        bool onX, onY;
        std::vector<float> blobs;
    };
    const std::vector<Case> cases = {
        {false, false, {7, 4, 1.5f, 1.5f, 6, 1, 1, 4}},
        {true, false, {1, 4, 1.5f, 1.5f, 6, 1, 7, 4}},
        {false, true, {6, 1, 1.5f, 1.5f, 7, 4, 1, 4}},
        {true, true, {6, 1, 1.5f, 1.5f, 1, 4, 7, 4}},
    };
    for (const Case& c : cases) {
        image = picture(kFourBlobs);
        runner.set("sort_array_on_x", c.onX ? "TRUE" : "FALSE");
        runner.set("sort_array_on_y", c.onY ? "TRUE" : "FALSE");
        runAndList();
        std::vector<float> blobs(16, -1.0f);
        // A capacity of 16 is ample for four pairs. A negative return is treated as an empty array
        // by the resize below.
        const int n = variableStore().getFloatArray("BLOBS", blobs.data(), 16);
        blobs.resize(n < 0 ? 0 : n);
        EXPECT_EQ(blobs, c.blobs) << c.onX << c.onY;
    }
    // BLOBS exists from the earlier runs, so the switch being off must make the next run delete
    // it, not just skip writing it.
    runner.set("create_blob_array_variable", "FALSE");
    image = picture(kFourBlobs);
    runAndList();
    EXPECT_FALSE(variableExists("BLOBS"));
}

TEST_F(BlobFilterTest, WeightArraysAreNamedAfterCriterionTabAndRepeat) {
    for (int number = 1; number <= 2; ++number) {
        setFilter(1, number, "filter_id", kLargest);
        setFilter(1, number, "weight_threshold", "0");
        // Two filters on the same criterion in one tab force a repeat suffix on the array names.
        setFilter(1, number, "create_array", "TRUE");
    }
    setFilter(2, 1, "filter_id", kLargest);
    setFilter(2, 1, "count_threshold", "2");
    setFilter(2, 1, "weight_threshold", "0");
    setFilter(2, 1, "create_array", "TRUE");
    runAndList();
    std::vector<float> values(8, -1.0f);
    // The second tab runs first and keeps blobs 3 and 1.
    ASSERT_EQ(variableStore().getFloatArray("TAB1_LARGEST", values.data(), 8), 2);
    // The two values come in label order: blob 1 (0.375), then blob 3 (1.0).
    EXPECT_FLOAT_EQ(values[0], 0.375f);
    EXPECT_FLOAT_EQ(values[1], 1.0f);
    // Both result-tab arrays come after it, so they carry the repeat suffix 2 and 3.
    ASSERT_EQ(variableStore().getFloatArray("LARGEST_2", values.data(), 8), 4);
    EXPECT_FLOAT_EQ(values[0], 0.375f);
    EXPECT_FLOAT_EQ(values[2], 1.0f);
    EXPECT_EQ(variableStore().getFloatArray("LARGEST_3", values.data(), 8), 4);
    EXPECT_FALSE(variableExists("LARGEST"));
}

TEST_F(BlobFilterTest, SettingsAreReadWithTheirDefaultsAndWrittenBack) {
    setFilter(1, 1, "filter_id", kLargest);
    setFilter(1, 2, "filter_id", kBiggerThan);
    setFilter(1, 2, "minimum_size", "100");
    setFilter(1, 2, "count_threshold", "5");
    setFilter(1, 2, "invert_threshold", "TRUE");
    // Filter 3 is missing, so reading stops at that gap. After saveParameters the filter:4 key no
    // longer exists.
    setFilter(1, 4, "filter_id", kLargest);  // after a gap: never read
    setFilter(3, 1, "filter_id", kTouchesBorder);
    setFilter(3, 1, "weight_threshold", "0");  // a yes/no criterion: 0 means 1.0
    setFilter(3, 2, "filter_id", kLargest);
    setFilter(3, 2, "weight_threshold", "0");
    // Loading fills in the defaults: a count of "0" and a weight of "1.0". A weight of "0" on a
    // yes/no criterion becomes "1.0", while Largest keeps "0". Tab 2 stays empty because nothing
    // is set under it.
    runner.module().loadParameters();

    const auto& tabs = filter().tabs();
    ASSERT_EQ(tabs[0].size(), 2u);
    EXPECT_EQ(tabs[0][0].countThreshold, "0");
    EXPECT_EQ(tabs[0][0].weightThreshold, "1.0");
    EXPECT_EQ(tabs[0][1].criterion, kBiggerThan);
    EXPECT_TRUE(tabs[0][1].invertThreshold);
    EXPECT_EQ(tabs[0][1].countThreshold, "5");
    ASSERT_NE(tabs[0][1].find("minimum_size"), nullptr);
    EXPECT_EQ(*tabs[0][1].find("minimum_size"), "100");
    EXPECT_TRUE(tabs[1].empty());
    ASSERT_EQ(tabs[2].size(), 2u);
    EXPECT_EQ(tabs[2][0].weightThreshold, "1.0");
    EXPECT_EQ(tabs[2][1].weightThreshold, "0");

    // Saving writes back the normalised values, including defaults such as show_weights FALSE that
    // were never set.
    runner.module().saveParameters();
    std::string text;
    EXPECT_TRUE(runner.module().parameterText("filters/tab/filter:2/minimum_size", text));
    EXPECT_EQ(text, "100");
    EXPECT_TRUE(runner.module().parameterText("filters/tab/filter:2/invert_threshold", text));
    EXPECT_EQ(text, "TRUE");
    EXPECT_TRUE(runner.module().parameterText("filters/tab:3/filter/weight_threshold", text));
    EXPECT_EQ(text, "1.0");
    EXPECT_FALSE(runner.module().hasParameter("filters/tab/filter:4/filter_id"));
    EXPECT_TRUE(runner.module().parameterText("show_weights", text));
    EXPECT_EQ(text, "FALSE");
    EXPECT_EQ(runner.module().readInt("Largest"), kLargest);  // criterion names are registered
}

TEST_F(BlobFilterTest, ATabKeepsItsFirst64FiltersAndSaysSo) {
    // Sets 66 consecutive filters. Only 64 are loaded, and SYSTEM_ERROR names the tab that was
    // cut.
    for (int number = 1; number <= 66; ++number) setFilter(1, number, "filter_id", kUnknownCriterion);
    runner.module().loadParameters();
    EXPECT_EQ(filter().tabs()[0].size(), 64u);
    EXPECT_NE(errorText().find("first 64 filters of tab 1"), std::string::npos);
}

TEST_F(BlobFilterTest, OlderFlatSettingsFillTheResultTabWithAWarningOnce) {
    // Removing the whole "filters" group leaves only the older flat "filter/..." keys, which
    // loading maps into the first tab.
    runner.module().removeParameter("filters");
    runner.set("filter/filter_id", kLargest);
    runner.set("filter:2/filter_id", kBiggerThan);
    runner.module().loadParameters();
    ASSERT_EQ(filter().tabs()[0].size(), 2u);
    EXPECT_EQ(filter().tabs()[0][1].criterion, kBiggerThan);
    EXPECT_EQ(errorText().rfind("Warning, the Blob_Filter module has undergone an upgrade", 0), 0u);

    variableStore().remove("SYSTEM_ERROR");
    // The flat keys are still present, yet a second load writes no warning.
    runner.module().loadParameters();
    EXPECT_EQ(errorText(), "");

    // Saving writes the new form and drops the old one, so the warning does not come back.
    runner.module().saveParameters();
    EXPECT_FALSE(runner.module().hasParameter("filter/filter_id"));
    runner.module().loadParameters();
    EXPECT_EQ(filter().tabs()[0].size(), 2u);
}

TEST_F(BlobFilterTest, AnnotationWritesTheWeightsOfTheKeptBlobsAtTheirCenters) {
    // The grey square spans x 20 to 39 and y 10 to 29, so its centre is (29.5, 19.5). As the only
    // blob, it gets weight 1 and passes the default threshold.
    constexpr int w = 60, h = 40;
    Pixels scene = filledImage(w, h, 0, 0, 0);
    for (int y = 10; y < 30; ++y)
        for (int x = 20; x < 40; ++x) setPixel(scene, w, x, y, 90, 90, 90);
    setFilter(1, 1, "filter_id", kLargest);
    EXPECT_EQ(runner.run(scene, w, h), 1);

    const auto inkedPixels = [&](const Pixels& picture, int x0, int x1) {
        int count = 0;
        for (int y = 0; y < h; ++y)
            for (int x = x0; x < x1; ++x) count += pixelAt(picture, w, x, y) != 0 ? 1 : 0;
        return count;
    };
    Pixels quiet = filledImage(w, h, 0, 0, 0);
    // Annotation happens on a separate black canvas, after the run. Nothing is drawn because
    // show_weights is still off.
    runner.module().annotate(quiet.data(), nullptr, nullptr, w, h, 0);
    EXPECT_EQ(inkedPixels(quiet, 0, w), 0);  // "show_weights" is off

    runner.set("show_weights", "TRUE");
    EXPECT_EQ(runner.run(scene, w, h), 1);
    Pixels annotated = filledImage(w, h, 0, 0, 0);
    runner.module().annotate(annotated.data(), nullptr, nullptr, w, h, 0);
    // "1.00" centred on (29.5, 19.5): ink on both sides of the centre, none near the edges.
    EXPECT_GT(inkedPixels(annotated, 15, 30), 0);
    EXPECT_GT(inkedPixels(annotated, 30, 45), 0);
    // Ink in the outer 8 columns on either side would mean the label is not centred on the blob.
    EXPECT_EQ(inkedPixels(annotated, 0, 8) + inkedPixels(annotated, 52, w), 0);
}

TEST_F(BlobFilterTest, RepeatedRunsStartFresh) {
    setFilter(1, 1, "filter_id", kLargest);
    // A second run on a fresh picture gives the same result, so no state from the first run skews
    // the ranking.
    EXPECT_EQ(runAndList(), (std::vector<std::uint32_t>{3}));
    image = picture(kFourBlobs);
    EXPECT_EQ(runAndList(), (std::vector<std::uint32_t>{3}));
    EXPECT_EQ(variableInt("BLOB_FILTER_START_COUNT"), 4);
    Pixels black = filledImage(kWidth, kHeight, 0, 0, 0);
    // An all-black image resets both counts to 0 instead of keeping the previous run's values.
    EXPECT_EQ(runner.run(black, kWidth, kHeight), 1);
    EXPECT_EQ(variableInt("BLOB_FILTER_START_COUNT"), 0);
    EXPECT_EQ(variableInt("BLOB_COUNT"), 0);
}

}  // namespace
}  // namespace oc::testing
