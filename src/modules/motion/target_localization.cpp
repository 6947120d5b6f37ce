// Target_Localization: estimates the distance and direction of a target of known size from its box in the image.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds nothing to ModuleCore, so the inputs below are not declared by the class.
class TargetLocalizationCore final : public virtual ModuleCore {};

namespace {
// The target_box input is an int_array naming a variable with x, y, width and height. The real
// sizes run 0.0 to 100000.0 in any unit. The field of view runs 1.0 to 180.0 degrees, and
// camera_tilt runs -90.0 to 90.0 degrees measured above the horizontal.
constexpr const char* kInputs =
    "target_box,int_array,,Target Box,Target,The variable holding the x, y, width and height of the target in the image\n"
    "target_width,float,0.0;100000.0,Target Width,Target,The real width of the target\n"
    "target_height,float,0.0;100000.0,Target Height,Target,The real height of the target\n"
    "field_of_view,float,1.0;180.0,Field Of View,Camera,The horizontal field of view of the camera in degrees\n"
    "camera_tilt,float,-90.0;90.0,Camera Tilt,Camera,The angle of the camera above the horizontal in degrees\n";
// TARGET_DISTANCE comes out in the same unit as target_width and target_height, and both angles
// are floats in degrees.
constexpr const char* kOutputs =
    "TARGET_DISTANCE,float,,Distance,Results,The distance to the target in the units of its size\n"
    "TARGET_AZIMUTH,float,,Azimuth,Results,The horizontal angle to the target in degrees\n"
    "TARGET_ELEVATION,float,,Elevation,Results,The vertical angle to the target in degrees\n";
}  // namespace

// Files the core in the Other group with its .php page; createModule<TargetLocalizationCore> is
// the factory.
extern const ModuleDefinition TargetLocalizationCoreDefinition = {
    "TargetLocalizationCore", "Other",
    "Estimates the distance and direction of a target of known size from its box in the image.",
    "Target_Localization.php", kInputs, kOutputs, &createModule<TargetLocalizationCore>};

}  // namespace oc::modules
