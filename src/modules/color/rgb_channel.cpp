// RGB_Channel: keeps one of the red, green and blue channels.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class RGBChannelCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "channel,list,0:Red;1:Green;2:Blue,Channel,Options,The color channel to keep\n"
    "convert_to_grayscale,bool,0:no;1:yes,Convert To Grayscale,Options,Copy the chosen channel into all three color bytes instead of clearing the other two\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition RGBChannelCoreDefinition = {
    "RGBChannelCore", "Colors",
    "Keeps one of the red, green or blue channels of the image.",
    "RGB_Channel.php", kInputs, kOutputs, &createModule<RGBChannelCore>};

}  // namespace oc::modules
