// Threshold: turns the image into a black-and-white mask between two intensity or saturation bounds.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class ThresholdCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "start,int,,Start,Histogram,The lower threshold bound below which pixels are removed\n"
    "end,int,,End,Histogram,The upper threshold bound above which pixels are removed\n"
    "hysteresis,int,0;255,Hysteresis,Options,The allowed hysteresis (touching) value\n"
    "channel,list,0:Intensity;1:Saturation,Histogram,Select if you want to threshold the image using intensity or saturation amounts\n"
    "result_type,list,0:White Mask;1:Black Mask;2:Fore Masked;3:Back Masked,Result Type,Results,How the results of the thresholding should be presented\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ThresholdCoreDefinition = {
    "ThresholdCore", "Thresholding",
    "Thresholds an image by removing values above and below the specified pixel intensities.",
    "Threshold.php", kInputs, kOutputs, &createModule<ThresholdCore>};

}  // namespace oc::modules
