// RGB_Filter: selects the pixels dominated by chosen colors and shows how strongly they are.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class RGBFilterCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "channel,mask,1:Red;2:Green;4:Blue;8:Intensity;16:Cyan;32:Magenta;64:Yellow;128:Color;256:Gray,Color Channel,Colors,The color channel you want to identify\n"
    "min_value,int,0;255,Min Value,Options,The value the selected channel must exceed for a pixel to take part\n"
    "hue_value,int,0;255,Hue Value,Options,How strongly a pixel must be dominated by the color to be selected\n"
    "hysteresis,int,0;255,Hysteresis,Options,Also select weaker pixels connected to selected pixels, 0 for none\n"
    "result_type,list,0:Color Scale;1:Color Mask;2:White Mask;3:Grayscale;4:Black Mask;5:Fore Masked;6:Back Masked,Result Type,Results,How the selected pixels are presented\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition RGBFilterCoreDefinition = {
    "RGBFilterCore", "Colors",
    "Highlights the pixels dominated by the chosen colors such as red, green or blue.",
    "RGB_Filter.php", kInputs, kOutputs, &createModule<RGBFilterCore>};

}  // namespace oc::modules
