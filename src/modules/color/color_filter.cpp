// Color_Filter: keeps the pixels whose color is close to one of a list of target colors.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class ColorFilterCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "colors,text,,Colors,Options,The target colors separated by commas, each a # followed by six hexadecimal digits (RRGGBB)\n"
    "min_intensity,int,0;255,Min Intensity,Options,Pixels darker than this are ignored\n"
    "min_color,int,0;255,Min Color,Options,Pixels with less color (saturation) than this are ignored\n"
    "color_bias,float,0.0;1.0,Color Bias,Options,How much color counts against intensity in the distance to a target color\n"
    "match_distance,int,,Match Distance,Options,The largest distance from a target color at which a pixel is kept\n"
    "adjust_lighting,bool,0:no;1:yes,Adjust Lighting,Options,Bring the targets and every pixel to the same mean intensity before comparing them\n"
    "result_type,list,0:RGB Scale;1:RGB Mask;2:White Mask;3:Grayscale;4:Black Mask;5:Fore Masked;6:Back Masked,Result Type,Results,How the kept pixels are presented\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ColorFilterCoreDefinition = {
    "ColorFilterCore", "Colors",
    "Keeps the pixels whose color is close to one of a list of target colors.",
    "Color_Filter.php", kInputs, kOutputs, &createModule<ColorFilterCore>};

}  // namespace oc::modules
