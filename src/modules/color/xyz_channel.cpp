// XYZ_Channel: converts the image to the CIE XYZ color space and shows one component.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class XYZCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "channel,list,0:X Dimension;1:Y Dimension;2:Z Dimension;3:XYZ as RGB;4:RGB as XYZ,Channel,Options,The CIE XYZ component to show as a gray image, or the conversion to apply to the whole pixel\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition XYZCoreDefinition = {
    "XYZCore", "Colors",
    "Converts the image to the CIE XYZ color space and shows the chosen component.",
    "XYZ_Channel.php", kInputs, kOutputs, &createModule<XYZCore>};

}  // namespace oc::modules
