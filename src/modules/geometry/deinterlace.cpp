// Deinterlace: removes the comb artifacts of interlaced video by rebuilding one field from the other.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class DeinterlaceCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "field,list,0:Keep Even Lines;1:Keep Odd Lines,Field,Options,The field that is kept\n"
    "method,list,0:Line Doubling;1:Interpolation;2:Blend,Method,Options,How the lines of the other field are replaced\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition DeinterlaceCoreDefinition = {
    "DeinterlaceCore", "Transforms",
    "Removes the comb artifacts of interlaced video by rebuilding one field from the other.",
    "Deinterlace.php", kInputs, kOutputs, &createModule<DeinterlaceCore>};

}  // namespace oc::modules
