// Temporal_Bilateral: smooths every pixel over the recent frames using only values close to its current one.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class TemporalBilateralCore final : public virtual ModuleCore {};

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
