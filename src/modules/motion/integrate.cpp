// Integrate: accumulates frames over time to brighten faint signals and average out noise.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class IntegrateCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "frames,int,1;1000,Frames,Options,The number of frames accumulated\n"
    "mode,list,0:Sum;1:Average;2:Maximum,Mode,Options,How the frames are combined\n"
    "reset,bool,0:Keep;1:Reset,Reset,Options,Set to clear the accumulated frames\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition IntegrateCoreDefinition = {
    "IntegrateCore", "Temporal",
    "Accumulates frames over time to brighten faint signals and average out noise.",
    "Integrate.php", kInputs, kOutputs, &createModule<IntegrateCore>};

}  // namespace oc::modules
