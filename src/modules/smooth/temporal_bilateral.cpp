// Temporal_Bilateral: smooths every pixel over the recent frames using only values close to its current one.
// Each byte becomes the mean (rounded to nearest) of its values over the frames held that lie within
// "threshold" (clamped to 0 ... 255) of its current value, the way Bilateral averages a window;
// temporal_module.h says which frames are held. When none lies that close (only possible once
// frames are no longer taken in) the byte keeps its current value.
#include <cstdint>
#include <cstdlib>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/smooth/temporal_module.h"

namespace oc::modules {

class TemporalBilateralCore final : public smooth::TemporalModule {
public:
    TemporalBilateralCore() : TemporalModule("num_frames", smooth::FrameRing::Sums::kNotKept) {
        declareInt("threshold", threshold_, kDefaultThreshold);
    }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        if (!takeIn(image, width, height)) return 1;
        const int threshold = kThresholdRange.clamp(threshold_);
        smooth::combineHeldFrames(ring_, image,
                                  [threshold](const unsigned char* values, int count, unsigned char current) {
                                      std::uint32_t sum = 0, close = 0;
                                      for (int i = 0; i < count; ++i) {
                                          if (std::abs(values[i] - current) > threshold) continue;
                                          sum += values[i];
                                          ++close;
                                      }
                                      return close == 0 ? current : smooth::roundedMean(sum, close);
                                  });
        return 1;
    }

private:
    static constexpr IntRange kThresholdRange{0, 255};
    static constexpr int kDefaultThreshold = 20;

    int threshold_ = kDefaultThreshold;
};

namespace {
constexpr const char* kInputs =
    "threshold,int,0;255,Threshold,Options,Only past values within this distance of the current value are averaged\n"
    "num_frames,int,,Number Of Frames,Options,How many of the most recent frames are combined\n"
    "continuous,bool,0:no;1:yes,Continuous,Options,Keep taking in new frames after the first ones have filled the frame store; off stops updating once it is full\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition TemporalBilateralCoreDefinition = {
    "TemporalBilateralCore", "Temporal",
    "Smooths each pixel over the most recent frames using only the values close to its current value.",
    "Temporal_Bilateral.php", kInputs, kOutputs, &createModule<TemporalBilateralCore>};

}  // namespace oc::modules
