// Midpoint: replaces each pixel by the midpoint of the largest and smallest values around it.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class MidCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "filter_size,int,,Filter Size,Options,The width and height of the square window around each pixel\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition MidCoreDefinition = {
    "MidCore", "Filters",
    "Replaces each pixel by the value halfway between the largest and smallest values in its neighborhood.",
    "Midpoint.php", kInputs, kOutputs, &createModule<MidCore>};

}  // namespace oc::modules
