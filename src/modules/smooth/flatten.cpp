// Flatten: evens out uneven lighting by removing a heavily blurred copy of the image.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class FlattenCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "radius,int,1;500,Radius,Options,The blur radius used to estimate the background lighting\n"
    "offset,int,0;255,Offset,Options,The intensity added after the background is removed\n"
    "mode,list,0:Subtract;1:Divide,Mode,Options,How the background estimate is removed\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition FlattenCoreDefinition = {
    "FlattenCore", "Filters",
    "Evens out uneven lighting by removing a heavily blurred copy of the image.",
    "Flatten.php", kInputs, kOutputs, &createModule<FlattenCore>};

}  // namespace oc::modules
