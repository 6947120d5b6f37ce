// Mean: replaces each pixel by the mean of the box around it.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class MeanCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "filter_size,int,0;10000,Filter Size,Options,The width and height of the box around each pixel (2 to 100)\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition MeanCoreDefinition = {
    "MeanCore", "Filters",
    "Replaces each pixel by the mean of its neighborhood.",
    "Mean.php", kInputs, kOutputs, &createModule<MeanCore>};

}  // namespace oc::modules
