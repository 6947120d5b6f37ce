// Calculate_Intersection: calculates the point where two lines cross.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Declares no members, so everything the module does comes from ModuleCore; the factory given in
// the definition below creates it.
class CalculateIntersectionCore final : public virtual ModuleCore {};

namespace {
// Each newline-ended line describes one input as key, type, choices, caption, group and
// description; both line inputs name an int_array variable read as four values, x1 y1 x2 y2.
constexpr const char* kInputs =
    "first_line,int_array,,First Line,Lines,The variable holding the first line as x1 y1 x2 y2\n"
    "second_line,int_array,,Second Line,Lines,The variable holding the second line as x1 y1 x2 y2\n"
    "extend_lines,bool,0:Segments Only;1:Infinite Lines,Extend,Options,Whether the lines are extended beyond their end points to meet\n"
    "display,bool,0:Off;1:On,Display,Display,Whether the crossing point is marked in the image\n";
constexpr const char* kOutputs =
    "INTERSECTION_X,float,,Intersection X,Coordinates,The x coordinate of the crossing point\n"
    "INTERSECTION_Y,float,,Intersection Y,Coordinates,The y coordinate of the crossing point\n"
    "INTERSECTION_FOUND,bool,,Found,Results,Whether the lines cross\n";
}  // namespace

// The extern keyword gives this const object external linkage, which a namespace-scope const would
// otherwise lack, so other files can reach it.
extern const ModuleDefinition CalculateIntersectionCoreDefinition = {
    "CalculateIntersectionCore", "Analysis",
    "Calculates the point where two lines cross.",
    "Calculate_Intersection.php", kInputs, kOutputs, &createModule<CalculateIntersectionCore>};

}  // namespace oc::modules
