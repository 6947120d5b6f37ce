// Population_Threshold: keeps the pixels whose surrounding window holds enough bright pixels.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class PopulationThresholdCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "population_threshold,int,,Population Threshold,Options,The share of bright pixels the window needs, in steps of 5 percent from 0 (5 percent) to 19 (the whole window)\n"
    "intensity_threshold,text,,Intensity Threshold,Options,The brightness a pixel needs to count as bright\n"
    "window_size,int,0;10000,Window Size,Options,The side of the square window\n"
    "result_type,list,0:White Mask;1:Black Mask;2:Fore Masked;3:Back Masked,Result Type,Results,How the results of the thresholding should be presented\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition PopulationThresholdCoreDefinition = {
    "PopulationThresholdCore", "Thresholding",
    "Thresholds an image by the share of bright pixels in a window around each pixel.",
    "Population_Threshold.php", kInputs, kOutputs, &createModule<PopulationThresholdCore>};

}  // namespace oc::modules
