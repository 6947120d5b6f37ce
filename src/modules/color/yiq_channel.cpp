// YIQ_Channel: converts the image to the YIQ color space and shows one component.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class YIQCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "channel,list,0:Y Dimension;1:I Dimension;2:Q Dimension;3:YIQ as RGB;4:RGB as YIQ,Channel,Options,The YIQ component to show as a gray image, or the conversion to apply to the whole pixel\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition YIQCoreDefinition = {
    "YIQCore", "Colors",
    "Converts the image to the YIQ color space and shows the chosen component.",
    "YIQ_Channel.php", kInputs, kOutputs, &createModule<YIQCore>};

}  // namespace oc::modules
