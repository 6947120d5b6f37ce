// Clean, Fill, Skeleton, Spur and Smooth_Hull on images of 1 x 1 to 6 x 6 with objects on every
// edge and settings that are empty, not numbers, 0, negative or huge: each gives what its rule
// gives for the clamped setting (run under the sanitizers in CI, this also shows that no module
// reads or writes outside the image).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "modules/morphology/region_reference.h"
#include "vars/value_text.h"

namespace oc::testing {
namespace {

// Setting texts, including empty and non-numeric ones and the int limits; each is resolved to a
// number by resolveInteger to work out the clamped value the modules should use.
const std::vector<const char*> kTexts = {"", "abc", "0", "1", "2", "-5", "7", "2147483647", "-2147483648", "[3*4]"};

// Settings are passed as text, so each module does its own parsing.
Pixels runWith(const ModuleDefinition& definition, const char* name,
               const std::vector<std::pair<const char*, const char*>>& settings, Pixels image, int w, int h) {
    ModuleRunner runner(definition, name);
    for (const auto& [key, value] : settings) runner.set(key, value);
    EXPECT_EQ(runner.run(image, w, h), 1);
    return image;
}

std::set<std::uint32_t> colours(const Pixels& image) {
    std::set<std::uint32_t> found;
    // Packs each pixel's three bytes into one number with the first byte highest, so bytes 1, 2, 3
    // give 0x010203; the sorted set lets std::includes compare two colour sets.
    for (std::size_t i = 0; i < image.size(); i += 3) found.insert((image[i] << 16) | (image[i + 1] << 8) | image[i + 2]);
    return found;
}

TEST(MorphologyBadInputTest, SmallImagesAndOddSettingsGiveTheRulesResult) {
    unsigned seed = 40;
    for (int w = 1; w <= 6; ++w) {
        for (int h = 1; h <= 6; ++h) {
            for (const int percent : {30, 60, 100}) {
                const Pixels image = randomObjects(w, h, ++seed, percent);
                SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + std::to_string(percent) + "%");
                for (const char* text : kTexts) {
                    SCOPED_TRACE(text);
                    // Held as long long so that the int limits clamp without overflow.
                    const long long value = resolveInteger(text);
                    for (const bool four : {false, true}) {
                        // One flag drives check_border and four_pixel_connectivity (and Fill's
                        // average colour), and the reference gets matching booleans, with the size
                        // clamped to 0..100000000 for Clean and 0..1000000 for Fill.
                        const char* flag = four ? "TRUE" : "FALSE";
                        EXPECT_EQ(runWith(modules::CleanCoreDefinition, "Clean",
                                          {{"blob_size", text}, {"check_border", flag}, {"four_pixel_connectivity", flag}},
                                          image, w, h),
                                  plainRemoveSmallRegions(image, w, h, {true, std::clamp(value, 0LL, 100000000LL), four, four, false, 0}));
                        EXPECT_EQ(runWith(modules::FillCoreDefinition, "Fill",
                                          {{"size", text}, {"check_border", flag}, {"four_pixel_connectivity", flag},
                                           {"fill_with_average_color", flag}},
                                          image, w, h),
                                  plainRemoveSmallRegions(image, w, h, {false, std::clamp(value, 0LL, 1000000LL), four, four, four, 255}));
                    }
                    const Pixels hull = runWith(modules::SmoothHullCoreDefinition, "Smooth_Hull",
                                                {{"window_size", text}, {"weight", text}}, image, w, h);
                    // Only black and colours of the image appear (the hull takes objects' own colours).
                    std::set<std::uint32_t> before = colours(image);
                    // Black is added because the hull may clear pixels to black.
                    before.insert(0);
                    const std::set<std::uint32_t> after = colours(hull);
                    EXPECT_TRUE(std::includes(before.begin(), before.end(), after.begin(), after.end()));
                    // Window sizes of 1 or less give the same result as "1".
                    if (value <= 1) {
                        EXPECT_EQ(hull, runWith(modules::SmoothHullCoreDefinition, "Smooth_Hull", {{"window_size", "1"}},
                                                image, w, h));
                    }
                    const Pixels skeleton = runWith(modules::SkeletonCoreDefinition, "Skeleton", {{"prune", text}}, image, w, h);
                    // Images with a side of 2 or less come out of Skeleton unchanged; on larger
                    // ones Skeleton may only clear bytes, and a second run changes nothing more.
                    if (w <= 2 || h <= 2) {
                        EXPECT_EQ(skeleton, image);
                    } else {
                        // ASSERT stops at the first bad byte instead of reporting the whole image.
                        for (std::size_t i = 0; i < image.size(); ++i) ASSERT_TRUE(skeleton[i] == image[i] || skeleton[i] == 0);
                        EXPECT_EQ(runWith(modules::SkeletonCoreDefinition, "Skeleton", {{"prune", text}}, skeleton, w, h), skeleton);
                    }
                }
                // The expected Spur result: an inner object pixel with exactly one object pixel
                // among its eight neighbours turns black; neighbours are counted in the unchanged
                // input, so clearing one pixel never affects another, and edge pixels are kept.
                Pixels spur = image;
                for (int y = 1; y + 1 < h; ++y) {
                    for (int x = 1; x + 1 < w; ++x) {
                        int n = 0;
                        for (int dy = -1; dy <= 1; ++dy) {
                            for (int dx = -1; dx <= 1; ++dx) n += (dx != 0 || dy != 0) && objectAt(image, w, x + dx, y + dy);
                        }
                        if (objectAt(image, w, x, y) && n == 1) setPixel(spur, w, x, y, 0, 0, 0);
                    }
                }
                EXPECT_EQ(runWith(modules::SpurCoreDefinition, "Spur", {}, image, w, h), spur);
            }
        }
    }
}

}  // namespace
}  // namespace oc::testing
