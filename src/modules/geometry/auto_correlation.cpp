// Auto_Correlation: replaces the image by its autocorrelation, which shows repeating patterns and their spacing.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class AutoCorrelationCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs = "";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition AutoCorrelationCoreDefinition = {
    "AutoCorrelationCore", "Transforms",
    "Replaces the image by its autocorrelation, which shows repeating patterns and their spacing.",
    "Auto_Correlation.php", kInputs, kOutputs, &createModule<AutoCorrelationCore>};

}  // namespace oc::modules
