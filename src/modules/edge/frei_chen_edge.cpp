// Frei_Chen_Edge: replaces the image by the normalised Frei-Chen edge response of each color byte.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class FreiChenCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs = "";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition FreiChenCoreDefinition = {
    "FreiChenCore", "Edges",
    "Highlights edges by the Frei-Chen edge response normalised by the local energy.",
    "Frei_Chen_Edge.php", kInputs, kOutputs, &createModule<FreiChenCore>};

}  // namespace oc::modules
