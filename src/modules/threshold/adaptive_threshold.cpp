// Adaptive_Threshold: keeps the pixels brighter than the mean of a window around them.
// The channel choice is listed under "channel_type", the name the module reads, so that setting
// the listed parameter takes effect.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class AdaptiveThresholdCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "filter_size,int,2;10000,Filter Size,Options,The side of the square window whose mean each pixel is compared with, at most 100\n"
    "mean_offset,int,-100;100,Mean Offset,Options,How far above the window mean a pixel must be to become foreground\n"
    "min_threshold,int,0;255,Min Threshold,Options,Values below this never become foreground\n"
    "max_threshold,int,0;255,Max Threshold,Options,Values above this always become foreground\n"
    "channel_type,list,0:color (slow);1:grayscale;2:green (fast),Channel,Options,Which values are compared\n"
    "result_type,list,0:White Mask;1:Black Mask;2:Fore Masked;3:Back Masked,Result Type,Results,How the results of the thresholding should be presented\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition AdaptiveThresholdCoreDefinition = {
    "AdaptiveThresholdCore", "Thresholding",
    "Thresholds each pixel against the mean of a window around it, which copes with uneven lighting.",
    "Adaptive_Threshold.php", kInputs, kOutputs, &createModule<AdaptiveThresholdCore>};

}  // namespace oc::modules
