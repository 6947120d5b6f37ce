// DiagonalFill: fills the pixels where white regions touch only diagonally so that they become four-connected.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class DiagCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "fill_pixel,list,0:White;1:Black,Fill Pixel,Options,Whether diagonal gaps are closed with white or opened with black\n"
    "threshold,int,0;255,Threshold,Options,The intensity above which a pixel counts as white\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition DiagCoreDefinition = {
    "DiagCore", "Morphology",
    "Fills the pixels where white regions touch only diagonally so that they become four-connected.",
    "DiagonalFill.php", kInputs, kOutputs, &createModule<DiagCore>};

}  // namespace oc::modules
