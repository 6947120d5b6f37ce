// Line_Corner: finds corners where two straight edges meet at a sufficient angle.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// An empty class over the virtual ModuleCore base.
class LineCornerCore final : public virtual ModuleCore {};

namespace {
// min_angle and max_angle bound the angle between the two edges from each side, each in degrees
// from 0.0 to 180.0; min_length accepts 2 to 1000.
constexpr const char* kInputs =
    "min_length,int,2;1000,Minimum Line Length,Options,The shortest edge segment that forms a corner\n"
    "min_angle,float,0.0;180.0,Minimum Angle,Options,The smallest angle in degrees between the two edges\n"
    "max_angle,float,0.0;180.0,Maximum Angle,Options,The largest angle in degrees between the two edges\n"
    "max_corners,int,1;10000,Maximum Corners,Options,The largest number of corners reported\n"
    "display,bool,0:Off;1:On,Display,Display,Whether the results are drawn into the image\n";
// LINE_CORNERS gives two ints per corner, so a LINE_CORNER_COUNT of 5 pairs with 10 values, at
// most max_corners corners by the options.
constexpr const char* kOutputs =
    "LINE_CORNER_COUNT,int,,Corner Count,Results,The number of corners found\n"
    "LINE_CORNERS,int_array,,Corners,Coordinates,The position of each corner as x and y pairs\n";
}  // namespace

extern const ModuleDefinition LineCornerCoreDefinition = {
    "LineCornerCore", "Point Features",
    "Finds corners where two straight edges meet at a sufficient angle.",
    "Line_Corner.php", kInputs, kOutputs, &createModule<LineCornerCore>};

}  // namespace oc::modules
