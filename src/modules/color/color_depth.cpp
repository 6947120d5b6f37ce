// Color_Depth: reduces the number of bits used for each color channel.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class ColorDepthCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "bits,int,1;8,Bits Per Channel,Options,The number of bits kept for each channel\n"
    "dither,bool,0:Off;1:On,Dither,Options,Whether error diffusion hides the banding caused by fewer bits\n"
    "channels,mask,1:Red;2:Green;4:Blue,Channels,Options,The channels whose depth is reduced\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ColorDepthCoreDefinition = {
    "ColorDepthCore", "Colors",
    "Reduces the number of bits used for each color channel.",
    "Color_Depth.php", kInputs, kOutputs, &createModule<ColorDepthCore>};

}  // namespace oc::modules
