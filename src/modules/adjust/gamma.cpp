// Gamma: applies a gamma curve that brightens or darkens the mid tones of the image.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class GammaCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "gamma,float,0.1;10.0,Gamma,Options,The gamma value; values above 1 brighten the mid tones\n"
    "channels,mask,1:Red;2:Green;4:Blue,Channels,Options,The color channels that are changed\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition GammaCoreDefinition = {
    "GammaCore", "Adjust",
    "Applies a gamma curve that brightens or darkens the mid tones of the image.",
    "Gamma.php", kInputs, kOutputs, &createModule<GammaCore>};

}  // namespace oc::modules
