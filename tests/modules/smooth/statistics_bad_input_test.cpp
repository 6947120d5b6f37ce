// Median, Mode, Bilateral, Kuwahara and Convolution_Filter on images of 1 to 7 pixels either way
// with sizes that are empty, not numbers, 0, negative, even, huge or larger than the image: each
// gives what its plain rule gives for the clamped setting (run under the sanitizers in CI, this
// also shows that no module reads or writes outside the image).
#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "modules/smooth/statistics_reference.h"

namespace oc::testing {
namespace {

struct SizeText {
    const char* text;
    int value;  // what the text reads as
};

const std::vector<SizeText> kSizeTexts = {{"", 0},   {"abc", 0},        {"0", 0},         {"-3", -3},
                                          {"2", 2},  {"4", 4},          {"7", 7},         {"12", 12},
                                          {"2147483647", INT_MAX},      {"-2147483648", -214748364}};

struct ModuleCase {
    const char* name;
    const ModuleDefinition& definition;
    // Sets the module's size parameters from `size` (a text as the host would give it).
    std::function<void(ModuleRunner&, const SizeText&)> configure;
    std::function<Pixels(const Pixels&, int, int, const SizeText&)> expected;
};

int clampTo(int value, int low, int high) { return std::clamp(value, low, high); }

const std::vector<ModuleCase>& modulesUnderTest() {
    static const std::vector<ModuleCase> modules = {
        {"Median", modules::MedianCoreDefinition,
         [](ModuleRunner& r, const SizeText& s) { r.set("filter_size", s.text); },
         [](const Pixels& image, int w, int h, const SizeText& s) { return plainMedian(image, w, h, clampTo(s.value, 2, 100)); }},
        {"Mode", modules::ModeCoreDefinition,
         [](ModuleRunner& r, const SizeText& s) { r.set("filter_size", s.text); },
         [](const Pixels& image, int w, int h, const SizeText& s) { return plainMode(image, w, h, clampTo(s.value, 2, 32)); }},
        {"Bilateral", modules::BilateralCoreDefinition,
         [](ModuleRunner& r, const SizeText& s) {
             r.set("filter_size", s.text);
             r.set("similarity_threshold", s.text);
         },
         [](const Pixels& image, int w, int h, const SizeText& s) {
             return plainBilateral(image, w, h, clampTo(s.value, 3, 1000), clampTo(s.value, 1, 255));
         }},
        {"Kuwahara", modules::KuwaharaCoreDefinition, [](ModuleRunner&, const SizeText&) {},
         [](const Pixels& image, int w, int h, const SizeText&) { return plainKuwahara(image, w, h); }},
        // The size as the kernel's width and its height, the factor and the bias; kernel 1, 2, 3 ...
        {"Convolution_Filter", modules::ConvolutionCoreDefinition,
         [](ModuleRunner& r, const SizeText& s) {
             r.set("filter_width", s.value);
             r.set("filter_height", s.value);
             r.set("factor", s.text);
             r.set("bias", s.text);
             for (int i = 1; i <= 25; ++i) r.set(("filter" + std::to_string(i)).c_str(), i);
         },
         [](const Pixels& image, int w, int h, const SizeText& s) {
             const int side = clampTo(s.value, 1, 5);
             std::vector<int> weights(static_cast<std::size_t>(side) * side);
             for (std::size_t i = 0; i < weights.size(); ++i) weights[i] = static_cast<int>(i) + 1;
             return plainConvolution(image, w, h, {side, side, weights, s.value == 0 ? 1 : s.value, s.value, false});
         }},
    };
    return modules;
}

TEST(StatisticsBadInputTest, SmallImagesAndOddSizesGiveThePlainRulesResult) {
    unsigned seed = 700;
    for (const ModuleCase& module : modulesUnderTest()) {
        for (int width = 1; width <= 7; ++width) {
            for (int height = 1; height <= 7; ++height) {
                const Pixels image = fewLevelImage(width, height, ++seed, 4);
                for (const SizeText& size : kSizeTexts) {
                    ModuleRunner runner(module.definition, module.name);
                    module.configure(runner, size);
                    Pixels out = image;
                    ASSERT_EQ(runner.run(out, width, height), 1);
                    ASSERT_EQ(out, module.expected(image, width, height, size))
                        << module.name << " " << width << "x" << height << " \"" << size.text << "\"";
                }
            }
        }
    }
}

}  // namespace
}  // namespace oc::testing
