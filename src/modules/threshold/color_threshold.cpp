// Color_Threshold: keeps the pixels whose red, green and blue values lie within three bands.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class ColorThresholdCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "red_start,int,0;255,Red Start,Red,The lowest red value a pixel may have to be kept\n"
    "red_end,int,0;255,Red End,Red,The highest red value a pixel may have to be kept\n"
    "green_start,int,0;255,Green Start,Green,The lowest green value a pixel may have to be kept\n"
    "green_end,int,0;255,Green End,Green,The highest green value a pixel may have to be kept\n"
    "blue_start,int,0;255,Blue Start,Blue,The lowest blue value a pixel may have to be kept\n"
    "blue_end,int,0;255,Blue End,Blue,The highest blue value a pixel may have to be kept\n"
    "result_type,list,0:White Mask;1:Black Mask;2:Fore Masked;3:Back Masked,Result Type,Results,How the results of the thresholding should be presented\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ColorThresholdCoreDefinition = {
    "ColorThresholdCore", "Thresholding",
    "Thresholds an image by keeping the pixels whose red, green and blue values lie within the given bands.",
    "Color_Threshold.php", kInputs, kOutputs, &createModule<ColorThresholdCore>};

}  // namespace oc::modules
