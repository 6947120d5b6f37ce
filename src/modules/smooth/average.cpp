// Average: averages every pixel over the most recent frames.
// Each byte becomes the mean of its values over the frames held, rounded to the nearest integer
// (halves up); temporal_module.h says which frames are held. The ring keeps running sums, so the
// work per frame does not grow with the number of frames.
#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/smooth/temporal_module.h"

namespace oc::modules {

class AverageCore final : public smooth::TemporalModule {
public:
    AverageCore() : TemporalModule("num_frames", smooth::FrameRing::Sums::kKept) {}

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        if (!takeIn(image, width, height)) return 1;
        smooth::writeMeans(ring_, image);
        return 1;
    }
};

namespace {
constexpr const char* kInputs =
    "num_frames,int,0;1000,Number Of Frames,Options,How many of the most recent frames are combined\n"
    "continuous,bool,0:no;1:yes,Continuous,Options,Keep taking in new frames after the first ones have filled the frame store; off stops updating once it is full\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition AverageCoreDefinition = {
    "AverageCore", "Temporal",
    "Averages each pixel over the most recent frames.",
    "Average.php", kInputs, kOutputs, &createModule<AverageCore>};

}  // namespace oc::modules
