// DoB_Edge: marks the zero crossings of the difference of two box means.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class DoBEdgeCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "filter_size,int,,Filter Size,Options,The side of the first box, from 1 to 1000\n"
    "filter_size_2,int,,Filter Size 2,Options,The side of the second box, from 1 to 1000\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition DoBEdgeCoreDefinition = {
    "DoBEdgeCore", "Edges",
    "Finds edges at the zero crossings of the difference of two box filters.",
    "DoB_Edge.php", kInputs, kOutputs, &createModule<DoBEdgeCore>};

}  // namespace oc::modules
