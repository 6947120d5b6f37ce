// YUV_Channel: converts the image to luminance and chroma (YUV) and shows one component.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class YUVCore final : public virtual ModuleCore {};

namespace {
// "RGB as YUV" has its own value 5, so that both conversions can be chosen.
constexpr const char* kInputs =
    "channel,list,0:Y Luminance;1:U Chroma Blue;2:V Chroma Red;3:UV Chroma;4:YUV as RGB;5:RGB as YUV,Channel,Options,The YUV component to show as a gray image, or the conversion to apply to the whole pixel\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition YUVCoreDefinition = {
    "YUVCore", "Colors",
    "Converts the image to the YUV color space and shows the chosen component.",
    "YUV_Channel.php", kInputs, kOutputs, &createModule<YUVCore>};

}  // namespace oc::modules
