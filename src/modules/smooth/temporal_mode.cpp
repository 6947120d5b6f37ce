// Temporal_Mode: replaces every byte by its most frequent value over the recent frames
// (temporal_module.h says which frames). Among values seen equally often the one seen most
// recently wins, so where no value repeats the newest frame's value is taken.
#include <array>
#include <cstdint>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/smooth/temporal_module.h"

namespace oc::modules {

class TemporalModeCore final : public smooth::TemporalModule {
public:
    TemporalModeCore() : TemporalModule("number_of_frames", smooth::FrameRing::Sums::kNotKept) {}

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        if (!takeIn(image, width, height)) return 1;
        smooth::combineHeldFrames(ring_, image, [this](const unsigned char* values, int count, unsigned char) {
            return mostFrequent(values, count);
        });
        return 1;
    }

private:
    // The most frequent of `values` (newest first); ties go to the newest.
    unsigned char mostFrequent(const unsigned char* values, int count) {
        for (int i = 0; i < count; ++i) ++counts_[values[i]];
        unsigned char best = values[0];
        for (int i = 1; i < count; ++i) {
            if (counts_[values[i]] > counts_[best]) best = values[i];
        }
        for (int i = 0; i < count; ++i) counts_[values[i]] = 0;
        return best;
    }

    std::array<std::uint16_t, 256> counts_{};  // all 0 between calls
};

namespace {
constexpr const char* kInputs =
    "number_of_frames,int,,Number Of Frames,Options,How many of the most recent frames are combined\n"
    "continuous,bool,0:no;1:yes,Continuous,Options,Keep taking in new frames after the first ones have filled the frame store; off stops updating once it is full\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition TemporalModeCoreDefinition = {
    "TemporalModeCore", "Temporal",
    "Replaces each pixel by its most frequent value over the most recent frames.",
    "Temporal_Mode.php", kInputs, kOutputs, &createModule<TemporalModeCore>};

}  // namespace oc::modules
