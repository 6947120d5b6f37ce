// UltimatePoints: reduces each white region to its ultimate eroded points, the centers left by repeated erosion.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class UltimatePointsCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "min_distance,int,0;1000,Minimum Distance,Options,Points closer than this are merged\n"
    "marker_size,int,1;50,Marker Size,Display,The size of the dot drawn at each point\n";
constexpr const char* kOutputs =
    "ULTIMATE_POINT_COUNT,int,,Point Count,Results,The number of points found\n"
    "ULTIMATE_POINTS,int_array,,Points,Coordinates,The points as x and y pairs\n";
}  // namespace

extern const ModuleDefinition UltimatePointsCoreDefinition = {
    "UltimatePointsCore", "Morphology",
    "Reduces each white region to its ultimate eroded points, the centers left by repeated erosion.",
    "UltimatePoints.php", kInputs, kOutputs, &createModule<UltimatePointsCore>};

}  // namespace oc::modules
