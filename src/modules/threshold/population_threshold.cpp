// Population_Threshold: keeps the pixels whose surrounding window holds enough bright pixels.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/threshold/thresholding.h"
#include "vars/value_text.h"

namespace oc::modules {

// Thresholds by local population: each pixel is flagged bright or dark, an integral image of the
// flags gives the bright count of every n x n window, and a pixel becomes white when its window's
// count reaches the required share.
class PopulationThresholdCore final : public virtual ModuleCore {
public:
    // The intensity threshold and window size are kept as text and turned into integers through
    // resolveInteger on each call of process.
    PopulationThresholdCore() {
        declareInt("population_threshold", populationThreshold_, 5);
        declareText("intensity_threshold", intensityThreshold_, "140");
        declareText("window_size", windowSize_, "5");
        declareInt("result_type", resultType_, 0);
    }

    // The window of a pixel spans floor(n / 2) pixels before it and n - floor(n / 2) - 1 after it
    // in both directions (n x n pixels); a window size below 1 counts as 1.
    int process(unsigned char* image, void* wide, unsigned char* spare, int width, int height, int) override {
        if (width < 1 || height < 1) return 1;
        // The setting is tripled because it is compared with the sum of a pixel's three bytes: at
        // 140 the bound is 420, and a pixel (150, 140, 140) summing 430 is bright, since the test
        // is strictly greater.
        const std::int64_t bright = 3 * static_cast<std::int64_t>(resolveInteger(intensityThreshold_.c_str()));
        const int n = std::clamp(resolveInteger(windowSize_.c_str()), 1, 10000);
        const std::size_t count = static_cast<std::size_t>(width) * height;
        const std::size_t bytes = count * 3;
        // The input colours have to be copied here, before the bright flags overwrite the image.
        if (threshold::needsInputColors(resultType_)) std::memcpy(spare, image, bytes);
        // Bright flags go into the first byte of each pixel, then into the integral image.
        for (std::size_t i = 0; i < bytes; i += 3) {
            const std::int64_t sum = image[i] + image[i + 1] + image[i + 2];
            image[i] = sum > bright ? 1 : 0;
        }
        auto* integral = static_cast<std::uint32_t*>(wide);
        threshold::buildIntegral(image, 3, width, height, integral);
        // At population 5 and n = 5 this is trunc(0.3 x 25) = 7 of 25 pixels; at 19 it is the
        // whole window.
        const double required = std::trunc((5 * (populationThreshold_ + 1.0) / 100.0) * n * n);
        // Cleared so that pixels too near the edge for a whole window stay black.
        std::memset(image, 0, bytes);
        const int before = n / 2, after = n - n / 2 - 1;
        // Only centres whose full window fits inside the image are visited, so a window wider or
        // taller than the image leaves every pixel black.
        for (int y = before; y + after < height; ++y) {
            for (int x = before; x + after < width; ++x) {
                const std::uint32_t inWindow =
                    threshold::windowSum(integral, width, x - before, y - before, x + after, y + after);
                if (inWindow >= required) std::memset(image + (static_cast<std::size_t>(y) * width + x) * 3, 255, 3);
            }
        }
        // The white mask is already drawn; the other types read it with t = 128, so 255 counts as
        // foreground and 0 as background.
        if (resultType_ != threshold::kWhiteMask) {
            threshold::applyResultType(resultType_, 128, image, image, spare, bytes, 0, 255);
        }
        return 1;
    }

private:
    int populationThreshold_ = 5;
    std::string intensityThreshold_, windowSize_;
    int resultType_ = 0;
};

namespace {
constexpr auto kInputs = catalogText(
    "population_threshold,int,,Population Threshold,Options,The share of bright pixels the window needs, in steps of 5 percent from 0 (5 percent) to 19 (the whole window)\n"
    "intensity_threshold,text,,Intensity Threshold,Options,The brightness a pixel needs to count as bright\n"
    "window_size,int,0;10000,Window Size,Options,The side of the square window\n",
    threshold::kResultTypeLine);
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition PopulationThresholdCoreDefinition = {
    "PopulationThresholdCore", "Thresholding",
    "Thresholds an image by the share of bright pixels in a window around each pixel.",
    "Population_Threshold.php", kInputs.c_str(), kOutputs, &createModule<PopulationThresholdCore>};

}  // namespace oc::modules
