// LoG_Edge: marks the zero crossings of a Laplacian of Gaussian filter.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class LoGEdgeCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "filter_size,int,,Filter Size,Options,The side of the filter kernel, from 3 to 31\n"
    "theta,float,,Theta,Options,The sigma of the Gaussian\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition LoGEdgeCoreDefinition = {
    "LoGEdgeCore", "Edges",
    "Finds edges at the zero crossings of a Laplacian of Gaussian filter.",
    "LoG_Edge.php", kInputs, kOutputs, &createModule<LoGEdgeCore>};

}  // namespace oc::modules
