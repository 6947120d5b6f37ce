// Raise_Power: raises the normalized intensities to a power, which darkens or brightens the image.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class RaiseHistCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "power,float,0.01;10.0,Power,Options,The exponent; values above 1 darken and values below 1 brighten\n"
    "channels,mask,1:Red;2:Green;4:Blue,Channels,Options,The color channels that are changed\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition RaiseHistCoreDefinition = {
    "RaiseHistCore", "Histogram",
    "Raises the normalized intensities to a power, which darkens or brightens the image.",
    "Raise_Power.php", kInputs, kOutputs, &createModule<RaiseHistCore>};

}  // namespace oc::modules
