// Temporal_Mode: replaces every pixel by its most frequent value over the recent frames.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class TemporalModeCore final : public virtual ModuleCore {};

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
