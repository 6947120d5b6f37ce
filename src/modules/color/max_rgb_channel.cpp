// Max_RGB_Channel: keeps in every pixel only the channels close to its strongest one.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class MaxRGBChannelCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "tolerance,int,0;255,Tolerance,Options,How far below the strongest channel a channel may lie and still be kept; a number, a variable name or an [expression]\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition MaxRGBChannelCoreDefinition = {
    "MaxRGBChannelCore", "Colors",
    "Keeps in each pixel only the color channels that are close to its strongest channel.",
    "Max_RGB_Channel.php", kInputs, kOutputs, &createModule<MaxRGBChannelCore>};

}  // namespace oc::modules
