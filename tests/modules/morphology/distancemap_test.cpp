// DistanceMap: distances of object pixels to the nearest black pixel, held to a brute-force search
// over all black pixels for each metric.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "modules/morphology/morphology_fixtures.h"
#include "vars/variable_store.h"

namespace oc::testing {
namespace {

// The image is taken by value, so each call works on its own copy and the returned copy holds the
// distances. scale is passed as text because the tests also feed strings that are not numbers.
Pixels distanceMap(Pixels image, int width, int height, int metric, const char* scale, bool normalize) {
    ModuleRunner runner(modules::DistanceMapCoreDefinition, "distances");
    runner.set("metric", metric);
    runner.set("scale", scale);
    runner.set("normalize", normalize ? 1 : 0);
    EXPECT_EQ(runner.run(image, width, height), 1);
    return image;
}

// The distance of (x, y) to the nearest black pixel by brute force; -1 when there is none.
double nearestBlack(const Pixels& image, int width, int height, int x, int y, int metric) {
    // -1 means no black pixel has been seen, so the first one always replaces it.
    double best = -1;
    for (int v = 0; v < height; ++v) {
        for (int u = 0; u < width; ++u) {
            // Object pixels are skipped; only background pixels count as black targets.
            if (objectAt(image, width, u, v)) continue;
            const int dx = std::abs(u - x), dy = std::abs(v - y);
            // Metric 0 takes the larger offset, 1 their sum, 2 the straight-line length; for dx 3,
            // dy 4 these give 4, 7 and 5.
            const double d = metric == 0 ? std::max(dx, dy) : metric == 1 ? dx + dy : std::sqrt(double(dx * dx + dy * dy));
            if (best < 0 || d < best) best = d;
        }
    }
    return best;
}

TEST(DistanceMapTest, EachMetricGivesTheNearestBlackPixelsDistance) {
    unsigned seed = 300;
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{23, 17}, {40, 9}, {6, 31}}) {
        Pixels image = filledImage(width, height, 255, 255, 255);
        // The seed grows once per size, so each image has its own four black pixels, and the same
        // ones on every run. Two of them may fall on the same spot, but there is always at least
        // one.
        std::mt19937 random(++seed);
        for (int k = 0; k < 4; ++k) setPixel(image, width, static_cast<int>(random() % width), static_cast<int>(random() % height), 0, 0, 0);
        for (int metric = 0; metric <= 2; ++metric) {
            const Pixels out = distanceMap(image, width, height, metric, "7.5", false);
            double largest = 0;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const double d = nearestBlack(image, width, height, x, y, metric);
                    largest = std::max(largest, d);
                    // The grey is the distance times the scale, rounded and capped at 255, in all
                    // three channels. For example, d 5 gives 37.5, which rounds to 38, so the
                    // pixel is 0x262626.
                    const int want = static_cast<int>(std::lround(std::min(255.0, d * 7.5)));
                    ASSERT_EQ(pixelAt(out, width, x, y), static_cast<std::uint32_t>(want * 0x010101)) << metric << " " << x << "," << y;
                }
            }
            EXPECT_NEAR(variableStore().getFloat("MAX_DISTANCE"), largest, 1e-4) << metric;
            // With normalize on, the largest distance maps to 255; the 0.51 tolerance allows for
            // rounding to whole grey levels.
            const Pixels normalized = distanceMap(image, width, height, metric, "1", true);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const double d = nearestBlack(image, width, height, x, y, metric);
                    EXPECT_NEAR(normalized[(static_cast<std::size_t>(y) * width + x) * 3], d * 255.0 / largest, 0.51);
                }
            }
        }
    }
}

TEST(DistanceMapTest, NoBlackPixelTurnsWhiteAndBadMetricsChangeNothing) {
    for (int width = 1; width <= 6; ++width) {
        for (int height = 1; height <= 6; ++height) {
            const Pixels coloured = filledImage(width, height, 0, 40, 0);
            for (int metric = 0; metric <= 2; ++metric) {
                // Dark green counts as object, so with no black pixel at all every pixel turns
                // white and MAX_DISTANCE is 0.
                EXPECT_EQ(distanceMap(coloured, width, height, metric, "3", false), filledImage(width, height, 255, 255, 255));
                EXPECT_EQ(variableStore().getFloat("MAX_DISTANCE"), 0.0f);
            }
            const Pixels blobs = blobImage(width, height, static_cast<unsigned>(width * 10 + height), 2, true);
            for (const int metric : {-1, 3, 99}) EXPECT_EQ(distanceMap(blobs, width, height, metric, "1", false), blobs);
            // This records whether the blob image has any background pixel, which decides the
            // expected result below.
            bool anyBlack = false;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) anyBlack = anyBlack || !objectAt(blobs, width, x, y);
            // Scales that read as 0 or below darken every measured pixel to 0; huge ones saturate.
            for (const char* scale : {"", "abc", "-4", "0", "1e9"}) {
                const Pixels out = distanceMap(blobs, width, height, 2, scale, false);
                const bool huge = std::string(scale) == "1e9";
                for (int y = 0; y < height; ++y) {
                    for (int x = 0; x < width; ++x) {
                        // With no black pixel every object pixel turns white whatever the scale.
                        // Otherwise only the huge scale saturates object pixels, and background
                        // pixels stay 0.
                        const std::uint32_t want = objectAt(blobs, width, x, y) && (huge || !anyBlack) ? 0xFFFFFFu : 0u;
                        EXPECT_EQ(pixelAt(out, width, x, y), want) << scale;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace oc::testing
