// Average: averages every pixel over the most recent frames.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class AverageCore final : public virtual ModuleCore {};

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
