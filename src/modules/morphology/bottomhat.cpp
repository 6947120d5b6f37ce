// BottomHat: keeps the background pixels that a closing would fill.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class BottomHatCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "count,int,,Count,Options,The size of the closing in pixels\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition BottomHatCoreDefinition = {
    "BottomHatCore", "Morphology",
    "Shows the small gaps and holes that a closing fills.",
    "BottomHat.php", kInputs, kOutputs, &createModule<BottomHatCore>};

}  // namespace oc::modules
