// Max_Edge: replaces each byte by its largest difference to a neighbour.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class MaxEdgeCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs = "";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition MaxEdgeCoreDefinition = {
    "MaxEdgeCore", "Edges",
    "Highlights edges by the largest difference between each pixel and its eight neighbours.",
    "Max_Edge.php", kInputs, kOutputs, &createModule<MaxEdgeCore>};

}  // namespace oc::modules
