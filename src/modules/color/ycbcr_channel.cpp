// YCbCr_Channel: converts the image to luminance and chroma (YCbCr) and shows one component.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class YCbCrCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "channel,list,0:Y Luminance;1:Cb Chroma Blue;2:Cr Chroma Red;3:CbCr Chroma;4:YCbCr as RGB;5:RGB as YCbCr,Channel,Options,The YCbCr component to show as a gray image, or the conversion to apply to the whole pixel\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition YCbCrCoreDefinition = {
    "YCbCrCore", "Colors",
    "Converts the image to the YCbCr color space and shows the chosen component.",
    "YCbCr_Channel.php", kInputs, kOutputs, &createModule<YCbCrCore>};

}  // namespace oc::modules
