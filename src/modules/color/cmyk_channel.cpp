// CMYK_Channel: shows one cyan, magenta, yellow or black component of the image.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class CMYKCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "channel,list,0:C Dimension;1:M Dimension;2:Y Dimension;3:K Dimension;4:CMY as RGB,Channel,Options,The CMYK component to show as a gray image, or CMY written into the three color bytes\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition CMYKCoreDefinition = {
    "CMYKCore", "Colors",
    "Shows the cyan, magenta, yellow or black component of the image as a gray image.",
    "CMYK_Channel.php", kInputs, kOutputs, &createModule<CMYKCore>};

}  // namespace oc::modules
