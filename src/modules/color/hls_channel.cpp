// HLS_Channel: converts the image to hue, lightness and saturation and shows one component.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class HLSCore final : public virtual ModuleCore {};

namespace {
// Each caption names the result its value produces: 1 lightness, 3 the HLS bytes packed as a
// color, 4 the hue as gray.
constexpr const char* kInputs =
    "channel,list,0:Multi Channel Hue;1:Lightness;2:Saturation;3:HLS as RGB;4:Single Channel Hue;5:RGB as HLS,Channel,Options,The HLS component to show as a gray image, or the conversion to apply to the whole pixel\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition HLSCoreDefinition = {
    "HLSCore", "Colors",
    "Converts the image to the HLS color space and shows the chosen component.",
    "HLS_Channel.php", kInputs, kOutputs, &createModule<HLSCore>};

}  // namespace oc::modules
