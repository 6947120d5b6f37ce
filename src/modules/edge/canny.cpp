// Canny: finds thin edge lines by Canny's gradient, non-maximum suppression and hysteresis.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class CannyCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "low_threshold,int,0;255,Low Threshold,Options,Weaker edges above this are kept when they connect to strong edges\n"
    "high_threshold,int,0;255,High Threshold,Options,Edges above this are always kept\n"
    "theta,float,0.0;10.0,Theta,Options,The amount of Gaussian blur applied first, 0 for none\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition CannyCoreDefinition = {
    "CannyCore", "Edges",
    "Finds thin, connected edge lines with the Canny edge detector.",
    "Canny.php", kInputs, kOutputs, &createModule<CannyCore>};

}  // namespace oc::modules
