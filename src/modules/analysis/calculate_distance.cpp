// Calculate_Distance: calculates the distance between two points, a point and a line, or two lines.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class CalculateDistanceCore final : public virtual ModuleCore {};

namespace {
// Each object is a point when its array holds x y, and a line when it holds x1 y1 x2 y2; scale
// converts pixels into the published units.
constexpr const char* kInputs =
    "first_object,int_array,,First Object,Objects,The variable holding a point as x y or a line as x1 y1 x2 y2\n"
    "second_object,int_array,,Second Object,Objects,The variable holding a point as x y or a line as x1 y1 x2 y2\n"
    "scale,float,,Scale,Options,The number of units per pixel used to convert the distance\n"
    "display,bool,0:Off;1:On,Display,Display,Whether the measured distance is drawn into the image\n";
// Two outputs: DISTANCE in scaled units, and DISTANCE_POINTS, the closest point of each object as
// an x and y pair.
constexpr const char* kOutputs =
    "DISTANCE,float,,Distance,Results,The distance between the two objects in scaled units\n"
    "DISTANCE_POINTS,int_array,,Closest Points,Coordinates,The closest points of the two objects as x and y pairs\n";
}  // namespace

// Registered under Analysis, with createModule<CalculateDistanceCore> as its factory.
extern const ModuleDefinition CalculateDistanceCoreDefinition = {
    "CalculateDistanceCore", "Analysis",
    "Calculates the distance between two points, a point and a line, or two lines.",
    "Calculate_Distance.php", kInputs, kOutputs, &createModule<CalculateDistanceCore>};

}  // namespace oc::modules
