// Prewitt_Edge: replaces the image by the Prewitt gradient magnitude of each color byte.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class PrewittEdgeCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs = "";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition PrewittEdgeCoreDefinition = {
    "PrewittEdgeCore", "Edges",
    "Highlights edges by the Prewitt gradient magnitude of each color channel.",
    "Prewitt_Edge.php", kInputs, kOutputs, &createModule<PrewittEdgeCore>};

}  // namespace oc::modules
