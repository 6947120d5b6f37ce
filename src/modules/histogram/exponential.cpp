// Exponential: applies an exponential curve to the intensities, expanding bright values and compressing dark ones.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class ExpHistCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "strength,float,0.0;10.0,Strength,Options,The steepness of the exponential curve\n"
    "channels,mask,1:Red;2:Green;4:Blue,Channels,Options,The color channels that are changed\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ExpHistCoreDefinition = {
    "ExpHistCore", "Histogram",
    "Applies an exponential curve to the intensities, expanding bright values and compressing dark ones.",
    "Exponential.php", kInputs, kOutputs, &createModule<ExpHistCore>};

}  // namespace oc::modules
