// Faults the Blob_Filter fuzz target found, kept as cases a plain run can check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/blob/filter/criteria.h"
#include "modules/blob/filter/filter_run.h"
#include "modules/blob/module_runner.h"

namespace oc {
namespace {

constexpr int kMostCommonSize = 85;
constexpr int kMostCommonIntensity = 138;

// "Most Common Intensity" and "Most Common Size" with a threshold far outside 0 ... 1 (it once
// overflowed a 64-bit integer): a huge threshold makes no two of four blobs of distinct
// intensities close, so none reaches a window of 4; a huge negative one makes all of them close,
// so all do, as with the thresholds 1 and 0 for the intensity.
TEST(BlobFilterFuzzFindings, MostCommonCriteriaTakeThresholdsOfAnySize) {
    const std::vector<std::string> rows = {
        "..........",
        ".g..#..A..",
        "..........",
        ".2........",
        "..........",
    };
    struct Case {
        int criterion;
        const char* threshold;
        float expected;
    };
    for (const Case& c : {Case{kMostCommonIntensity, "1e30", 0.0f}, Case{kMostCommonIntensity, "-1e30", 1.0f},
                          Case{kMostCommonIntensity, "1", 0.0f}, Case{kMostCommonIntensity, "0", 1.0f},
                          Case{kMostCommonSize, "1e30", 0.0f}, Case{kMostCommonSize, "-1e30", 1.0f}}) {
        SCOPED_TRACE(std::to_string(c.criterion) + " " + c.threshold);
        testing::Pixels image = testing::picture(rows);
        blob::FilterRun run;
        ASSERT_TRUE(run.start(image.data(), 10, 5));
        ASSERT_EQ(run.blobs().size(), 4u);
        blob::FilterSpec filter;
        filter.criterion = c.criterion;
        filter.set("window_size", "4");
        filter.set("threshold", c.threshold);
        blob::rateBlobs(run, filter);
        for (std::uint32_t label : run.blobs()) EXPECT_EQ(run.weight(label), c.expected);
    }
}

}  // namespace
}  // namespace oc
