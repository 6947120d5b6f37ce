// Spur: removes the end points of lines.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class SpurCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs = "";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition SpurCoreDefinition = {
    "SpurCore", "Morphology",
    "Shortens lines by removing their end points.",
    "Spur.php", kInputs, kOutputs, &createModule<SpurCore>};

}  // namespace oc::modules
