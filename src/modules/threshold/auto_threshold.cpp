// Auto_Threshold: thresholds the image at a level found from its histogram by one of eleven methods.
// "ignore_black" (Mean Level leaves black pixels out) is kept in the parameter table without a
// catalog line.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class AutoThresholdCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "method,list,0:Two Peaks;1:Mean Level;2:Black Percent;3:Edge Percent;4:Entropy (Kapur);5:Cluster (Otsu);6:Iterative (Ridler);7:Symmetry;8:Triangle (Zack);9:Single Peak;10:Clip,Method,Options,The method that finds the threshold\n"
    "result_type,list,0:White Mask;1:Black Mask;2:Fore Masked;3:Back Masked,Result Type,Results,How the results of the thresholding should be presented\n"
    "min_range,int,0;255,Min Range,Range,The threshold applied is raised to at least this value\n"
    "max_range,int,0;255,Max Range,Range,The threshold applied is lowered to at most this value\n"
    "percent,int,0;100,Percent,Options,The percent of pixels below the threshold for Black Percent and Edge Percent\n"
    "distance,int,0;255,Distance,Options,The smallest distance between the two peaks for Two Peaks\n"
    "symmetry_percent,int,0;100,Symmetry Percent,Options,The percent of pixels taken beyond the peak for Symmetry\n"
    "clip_percent,int,0;100,Clip Percent,Options,The percent of pixels clipped at both ends together for Clip\n"
    "single_range,int,0;255,Single Range,Options,The half width of the accepted band around each peak for Single Peak\n";
constexpr const char* kOutputs =
    "AUTO_THRESHOLD,int,0:255,Auto Threshold Value,Results,Calculated threshold value\n";
}  // namespace

extern const ModuleDefinition AutoThresholdCoreDefinition = {
    "AutoThresholdCore", "Thresholding",
    "Thresholds an image at a level found automatically from its histogram.",
    "Auto_Threshold.php", kInputs, kOutputs, &createModule<AutoThresholdCore>};

}  // namespace oc::modules
