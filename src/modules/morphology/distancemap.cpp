// DistanceMap: replaces each white pixel by its distance to the nearest black pixel.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class DistanceMapCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "metric,list,0:Chessboard;1:City Block;2:Euclidean,Metric,Options,How distance is measured\n"
    "scale,float,0.0;255.0,Scale,Options,The factor applied to distances before they are shown as intensities\n"
    "normalize,bool,0:No;1:Yes,Normalize,Options,Whether the largest distance is stretched to white\n";
constexpr const char* kOutputs =
    "MAX_DISTANCE,float,,Maximum Distance,Results,The largest distance found in the image\n";
}  // namespace

extern const ModuleDefinition DistanceMapCoreDefinition = {
    "DistanceMapCore", "Morphology",
    "Replaces each white pixel by its distance to the nearest black pixel.",
    "DistanceMap.php", kInputs, kOutputs, &createModule<DistanceMapCore>};

}  // namespace oc::modules
