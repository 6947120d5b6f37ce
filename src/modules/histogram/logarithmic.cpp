// Logarithmic: applies a logarithmic curve to the intensities, expanding dark values and compressing bright ones.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class LogHistCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "strength,float,0.0;10.0,Strength,Options,The steepness of the logarithmic curve\n"
    "channels,mask,1:Red;2:Green;4:Blue,Channels,Options,The color channels that are changed\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition LogHistCoreDefinition = {
    "LogHistCore", "Histogram",
    "Applies a logarithmic curve to the intensities, expanding dark values and compressing bright ones.",
    "Logarithmic.php", kInputs, kOutputs, &createModule<LogHistCore>};

}  // namespace oc::modules
