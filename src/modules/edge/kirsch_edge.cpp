// Kirsch_Edge: replaces the image by the strongest of the eight Kirsch compass responses.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class KirschCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs = "";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition KirschCoreDefinition = {
    "KirschCore", "Edges",
    "Highlights edges by the strongest of the eight Kirsch compass masks.",
    "Kirsch_Edge.php", kInputs, kOutputs, &createModule<KirschCore>};

}  // namespace oc::modules
