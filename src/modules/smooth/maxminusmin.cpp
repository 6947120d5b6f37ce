// MaxMinusMin: replaces each pixel by the local contrast (largest minus smallest value around it).
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class MaxMinusMinCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "filter_size,int,,Filter Size,Options,The width and height of the square window around each pixel\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition MaxMinusMinCoreDefinition = {
    "MaxMinusMinCore", "Filters",
    "Replaces each pixel by the difference between the largest and smallest values in its neighborhood.",
    "MaxMinusMin.php", kInputs, kOutputs, &createModule<MaxMinusMinCore>};

}  // namespace oc::modules
