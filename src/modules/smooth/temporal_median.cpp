// Temporal_Median: replaces every byte by its median over the recent frames (temporal_module.h
// says which frames). With an even number of frames held the median is the upper of the two
// middle values, as the spatial Median counts past half the window.
#include <algorithm>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/smooth/temporal_module.h"

namespace oc::modules {

class TemporalMedianCore final : public smooth::TemporalModule {
public:
    TemporalMedianCore() : TemporalModule("number_of_frames", smooth::FrameRing::Sums::kNotKept) {}

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        if (!takeIn(image, width, height)) return 1;
        smooth::combineHeldFrames(ring_, image, [](unsigned char* values, int count, unsigned char) {
            std::nth_element(values, values + count / 2, values + count);
            return values[count / 2];
        });
        return 1;
    }
};

namespace {
constexpr const char* kInputs =
    "number_of_frames,int,,Number Of Frames,Options,How many of the most recent frames are combined\n"
    "continuous,bool,0:no;1:yes,Continuous,Options,Keep taking in new frames after the first ones have filled the frame store; off stops updating once it is full\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition TemporalMedianCoreDefinition = {
    "TemporalMedianCore", "Temporal",
    "Replaces each pixel by its median over the most recent frames.",
    "Temporal_Median.php", kInputs, kOutputs, &createModule<TemporalMedianCore>};

}  // namespace oc::modules
