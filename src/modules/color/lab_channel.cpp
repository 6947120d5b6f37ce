// Lab_Channel: converts the image to the CIE Lab color space and shows one component.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class LabCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "channel,list,0:L Dimension;1:a Dimension;2:b Dimension;3:Lab as RGB;4:RGB as Lab,Channel,Options,The CIE Lab component to show as a gray image, or the conversion to apply to the whole pixel\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition LabCoreDefinition = {
    "LabCore", "Colors",
    "Converts the image to the CIE Lab color space and shows the chosen component.",
    "Lab_Channel.php", kInputs, kOutputs, &createModule<LabCore>};

}  // namespace oc::modules
