// Wall_Finder: finds the base of the walls around a mobile robot and the distance to them in each direction.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds nothing to ModuleCore, so the camera settings below are not declared by the class.
class WallFinderCore final : public virtual ModuleCore {};

namespace {
// Here camera_tilt counts degrees below the horizontal, the opposite sense from the one in
// target_localization, with the same -90.0 to 90.0 range. The camera height runs from 0.0 to
// 10000.0 in any unit.
constexpr const char* kInputs =
    "camera_height,float,0.0;10000.0,Camera Height,Camera,The height of the camera above the floor\n"
    "camera_tilt,float,-90.0;90.0,Camera Tilt,Camera,The angle of the camera below the horizontal in degrees\n"
    "field_of_view,float,1.0;180.0,Field Of View,Camera,The horizontal field of view of the camera in degrees\n"
    "floor_tolerance,int,0;255,Floor Tolerance,Options,The largest color difference from the floor sample that still counts as floor\n"
    "display,bool,0:Off;1:On,Display,Display,Whether the results are drawn into the image\n";
// WALL_PROFILE holds one int row per image column. WALL_DISTANCES holds one float per column, in
// multiples of camera_height; for example, a value of 2.0 with a height of 30 means 60 units.
constexpr const char* kOutputs =
    "WALL_PROFILE,int_array,,Wall Profile,Coordinates,The row of the wall base in each image column\n"
    "WALL_DISTANCES,float_array,,Distances,Results,The distance to the wall in each image column in the units of the camera height\n";
}  // namespace

// Files the core in the Other group with its .php page; createModule<WallFinderCore> is the
// factory.
extern const ModuleDefinition WallFinderCoreDefinition = {
    "WallFinderCore", "Other",
    "Finds the base of the walls around a mobile robot and the distance to them in each direction.",
    "Wall_Finder.php", kInputs, kOutputs, &createModule<WallFinderCore>};

}  // namespace oc::modules
