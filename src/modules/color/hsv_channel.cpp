// HSV_Channel: converts the image to hue, saturation and value and shows one component.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class HSVCore final : public virtual ModuleCore {};

namespace {
// Each caption names the result its value produces: 1 the value, 3 the HSV bytes packed as a
// color, 4 the hue as gray.
constexpr const char* kInputs =
    "channel,list,0:H - Multi Channel Hue;1:V - Value/Lightness;2:S - Saturation;3:HSV as RGB;4:H - Single Channel Hue;5:RGB as HSV,Channel,Options,The HSV component to show as a gray image, or the conversion to apply to the whole pixel\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition HSVCoreDefinition = {
    "HSVCore", "Colors",
    "Converts the image to the HSV color space and shows the chosen component.",
    "HSV_Channel.php", kInputs, kOutputs, &createModule<HSVCore>};

}  // namespace oc::modules
