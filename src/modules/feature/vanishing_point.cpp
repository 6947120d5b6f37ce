// Vanishing_Point: estimates the point where the dominant straight lines of the image converge.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// No members; the module is created through createModule<VanishingPointCore> in the definition
// below.
class VanishingPointCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "min_line_length,int,2;10000,Minimum Line Length,Options,The shortest line in pixels taken into account\n"
    "max_lines,int,2;10000,Maximum Lines,Options,The largest number of lines taken into account\n"
    "angle_tolerance,float,0.0;90.0,Angle Tolerance,Options,Lines within this angle of horizontal or vertical are ignored\n"
    "display,bool,0:Off;1:On,Display,Display,Whether the results are drawn into the image\n";
// Both outputs are floats, so the reported point is not restricted to whole pixel positions.
constexpr const char* kOutputs =
    "VANISHING_X,float,,Vanishing X,Coordinates,The x coordinate of the vanishing point\n"
    "VANISHING_Y,float,,Vanishing Y,Coordinates,The y coordinate of the vanishing point\n";
}  // namespace

// Keep the "VanishingPointCore" string the same as the class name, as every definition shown here
// does.
extern const ModuleDefinition VanishingPointCoreDefinition = {
    "VanishingPointCore", "Point Features",
    "Estimates the point where the dominant straight lines of the image converge.",
    "Vanishing_Point.php", kInputs, kOutputs, &createModule<VanishingPointCore>};

}  // namespace oc::modules
