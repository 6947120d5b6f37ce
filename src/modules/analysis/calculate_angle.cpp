// Calculate_Angle: calculates the angle between two lines, or between a line and the horizontal.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class CalculateAngleCore final : public virtual ModuleCore {};

namespace {
// second_line is optional: when it is empty, the first line is measured against the horizontal.
// units and range are list indexes; range 0 gives 0 ... 180, 1 gives 0 ... 360 and 2 gives -180
// ... 180.
constexpr const char* kInputs =
    "first_line,int_array,,First Line,Lines,The variable holding the first line as x1 y1 x2 y2\n"
    "second_line,int_array,,Second Line,Lines,The variable holding the second line as x1 y1 x2 y2; when empty the first line is measured against the horizontal\n"
    "units,list,0:Degrees;1:Radians,Units,Options,The unit of the published angle\n"
    "range,list,0:0 to 180;1:0 to 360;2:-180 to 180,Range,Options,The interval the published angle is brought into\n"
    "display,bool,0:Off;1:On,Display,Display,Whether the lines and the angle are drawn into the image\n";
// A single output, ANGLE, a float in the units and range chosen above.
constexpr const char* kOutputs =
    "ANGLE,float,,Angle,Results,The angle between the two lines\n";
}  // namespace

// Ties together the name, the Analysis category, the description, the .php name, both field lists
// and the factory.
extern const ModuleDefinition CalculateAngleCoreDefinition = {
    "CalculateAngleCore", "Analysis",
    "Calculates the angle between two lines, or between a line and the horizontal.",
    "Calculate_Angle.php", kInputs, kOutputs, &createModule<CalculateAngleCore>};

}  // namespace oc::modules
