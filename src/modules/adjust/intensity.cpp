// Intensity: brightens or darkens the image by scaling its values and adding an amount.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class IntensityCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "amount,int,-255;255,Amount,Options,The value added to every changed channel\n"
    "scale,float,0.0;10.0,Scale,Options,The factor every changed channel is multiplied by before the amount is added\n"
    "channels,mask,1:Red;2:Green;4:Blue,Channels,Options,The color channels that are changed\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition IntensityCoreDefinition = {
    "IntensityCore", "Adjust",
    "Brightens or darkens the image by scaling its values and adding an amount.",
    "Intensity.php", kInputs, kOutputs, &createModule<IntensityCore>};

}  // namespace oc::modules
