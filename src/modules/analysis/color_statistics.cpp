// Color_Statistics: measures the mean, spread and range of each color channel of the image.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds nothing to ModuleCore; createModule<ColorStatsCore> in the definition below builds it.
class ColorStatsCore final : public virtual ModuleCore {};

namespace {
// A choices field of value:caption pairs joined by ';' gives a fixed list, so each input here
// takes 0 or 1.
constexpr const char* kInputs =
    "ignore_black,bool,0:No;1:Yes,Ignore Black,Options,Whether black pixels are left out of the statistics\n"
    "color_space,list,0:RGB;1:HSV,Color Space,Options,The color space in which the statistics are measured\n";
// According to their descriptions, the three-channel arrays follow the channel order set by
// color_space, and COLOR_PIXEL_COUNT is the number of pixels measured.
constexpr const char* kOutputs =
    "COLOR_MEAN,float_array,,Mean,Results,The mean of each channel in red green blue (or hue saturation value) order\n"
    "COLOR_STDDEV,float_array,,Standard Deviation,Results,The standard deviation of each channel\n"
    "COLOR_MIN,int_array,,Minimum,Results,The smallest value of each channel\n"
    "COLOR_MAX,int_array,,Maximum,Results,The largest value of each channel\n"
    "COLOR_PIXEL_COUNT,int,,Pixel Count,Results,The number of pixels measured\n";
}  // namespace

extern const ModuleDefinition ColorStatsCoreDefinition = {
    "ColorStatsCore", "Analysis",
    "Measures the mean, spread and range of each color channel of the image.",
    "Color_Statistics.php", kInputs, kOutputs, &createModule<ColorStatsCore>};

}  // namespace oc::modules
