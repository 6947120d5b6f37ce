// Mode: replaces each pixel by the most frequent color around it.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class ModeCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "filter_size,int,2;32,Filter Size,Options,The width and height of the window around each pixel\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ModeCoreDefinition = {
    "ModeCore", "Filters",
    "Replaces each pixel by the most frequent color in its neighborhood.",
    "Mode.php", kInputs, kOutputs, &createModule<ModeCore>};

}  // namespace oc::modules
