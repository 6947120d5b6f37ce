// Laser_Line: locates a projected laser line across the image for triangulation.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Empty body; all its behavior belongs to ModuleCore.
class LaserLineCore final : public virtual ModuleCore {};

namespace {
// laser_color 3 uses overall intensity instead of a single channel. threshold runs 0 to 255, and
// direction decides whether positions are reported per column or per row.
constexpr const char* kInputs =
    "laser_color,list,0:Red;1:Green;2:Blue;3:Intensity,Laser Color,Options,The channel in which the laser appears brightest\n"
    "threshold,int,0;255,Threshold,Options,The smallest value that counts as laser light\n"
    "direction,list,0:Horizontal Line;1:Vertical Line,Direction,Options,The orientation of the projected line\n"
    "subpixel,bool,0:Off;1:On,Subpixel,Options,Whether the line position is refined between pixels\n"
    "display,bool,0:Off;1:On,Display,Display,Whether the results are drawn into the image\n";
// LASER_LINE has one entry per column (or row), with -1 where no line was found. On a 640-column
// image it holds 640 values, and LASER_POINT_COUNT equals 640 minus the number of -1 entries.
constexpr const char* kOutputs =
    "LASER_POINT_COUNT,int,,Point Count,Results,The number of columns (or rows) in which the line was found\n"
    "LASER_LINE,float_array,,Laser Line,Coordinates,The position of the line in each column (or row); -1 where it was not found\n";
}  // namespace

// extern lets other files refer to this definition.
extern const ModuleDefinition LaserLineCoreDefinition = {
    "LaserLineCore", "Other",
    "Locates a projected laser line across the image for triangulation.",
    "Laser_Line.php", kInputs, kOutputs, &createModule<LaserLineCore>};

}  // namespace oc::modules
