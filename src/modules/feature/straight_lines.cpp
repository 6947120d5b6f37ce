// Straight_Lines: finds straight line segments in an edge image.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds nothing to ModuleCore; StraightLinesCoreDefinition ties it to the input and output tables
// below.
class StraightLinesCore final : public virtual ModuleCore {};

namespace {
// min_length runs from 2 to 10000 and max_gap from 0 to 100. color is free text with no range
// field, while display is limited to the choices 0 and 1.
constexpr const char* kInputs =
    "min_length,int,2;10000,Minimum Length,Options,The shortest segment in pixels that is reported\n"
    "max_gap,int,0;100,Maximum Gap,Options,The longest gap in pixels bridged within one segment\n"
    "threshold,int,0;255,Threshold,Options,The intensity above which a pixel counts as an edge\n"
    "max_lines,int,1;10000,Maximum Lines,Options,The largest number of segments reported\n"
    "display,bool,0:Off;1:On,Display,Display,Whether the segments are drawn\n"
    "color,text,,Color,Display,The color of the drawn segments\n";
// Each segment takes four ints in STRAIGHT_LINES, so 5 segments make an array of 20 values. The
// count is bounded by max_lines, whose upper limit is 10000.
constexpr const char* kOutputs =
    "STRAIGHT_LINE_COUNT,int,,Line Count,Results,The number of segments found\n"
    "STRAIGHT_LINES,int_array,,Lines,Coordinates,The segments as x1 y1 x2 y2 groups\n";
}  // namespace

// Filed under "Edges" rather than "Point Features", even though the file sits with the feature
// modules.
extern const ModuleDefinition StraightLinesCoreDefinition = {
    "StraightLinesCore", "Edges",
    "Finds straight line segments in an edge image.",
    "Straight_Lines.php", kInputs, kOutputs, &createModule<StraightLinesCore>};

}  // namespace oc::modules
