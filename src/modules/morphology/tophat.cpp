// TopHat: keeps the object pixels that an opening would remove.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class TopHatCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "count,int,,Count,Options,The size of the opening in pixels\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition TopHatCoreDefinition = {
    "TopHatCore", "Morphology",
    "Shows the thin parts of objects that an opening removes.",
    "TopHat.php", kInputs, kOutputs, &createModule<TopHatCore>};

}  // namespace oc::modules
