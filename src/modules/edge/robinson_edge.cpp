// Robinson_Edge: replaces the image by the Robinson compass gradient of each color byte.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class RobinsonCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs = "";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition RobinsonCoreDefinition = {
    "RobinsonCore", "Edges",
    "Highlights edges by the Robinson compass gradient of each color channel.",
    "Robinson_Edge.php", kInputs, kOutputs, &createModule<RobinsonCore>};

}  // namespace oc::modules
