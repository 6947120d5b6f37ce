// Circles: detects circles in an edge image and reports their centers and radii.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds no members to ModuleCore: no parameter is declared and process is not overridden, so the
// base's behaviour runs unchanged.
class CirclesCore final : public virtual ModuleCore {};

namespace {
// Each row is name, type, range, caption, group and description, ended by a newline; min_radius
// and max_radius each take 1 to 2000 independently, as nothing here ties one to the other.
constexpr const char* kInputs =
    "min_radius,int,1;2000,Minimum Radius,Options,The smallest circle radius searched for in pixels\n"
    "max_radius,int,1;2000,Maximum Radius,Options,The largest circle radius searched for in pixels\n"
    "threshold,int,0;100,Threshold,Options,The percentage of a circle outline that must be present\n"
    "min_distance,int,0;2000,Minimum Distance,Options,The smallest distance between the centers of two reported circles\n"
    "max_circles,int,1;1000,Maximum Circles,Options,The largest number of circles reported\n"
    "display,list,0:None;1:Outline;2:Filled,Display,Display,How the detected circles are drawn\n"
    "color,text,,Color,Display,The color used to draw the detected circles\n";
constexpr const char* kOutputs =
    "CIRCLE_COUNT,int,,Circle Count,Results,The number of circles detected\n"
    "CIRCLES,float_array,,Circles,Coordinates,The center x, center y and radius of each circle\n";
}  // namespace

// extern gives this namespace-scope const object external linkage, so other files can reach it.
extern const ModuleDefinition CirclesCoreDefinition = {
    "CirclesCore", "Matching",
    "Detects circles in an edge image and reports their centers and radii.",
    "Circles.php", kInputs, kOutputs, &createModule<CirclesCore>};

}  // namespace oc::modules
