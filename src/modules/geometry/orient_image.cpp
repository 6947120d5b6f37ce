// Orient_Image: rotates the image so that the main object or the dominant lines are upright.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Empty body; all behaviour is inherited from ModuleCore.
class OrientImageCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "method,list,0:Blob Orientation;1:Dominant Lines,Method,Options,What determines the orientation\n"
    "target_angle,float,-180.0;180.0,Target Angle,Options,The angle in degrees the orientation is turned to\n"
    "expand,bool,0:Keep Size;1:Expand,Canvas,Options,Whether the image grows to hold the whole rotated picture\n"
    "fill,list,0:Black;1:White,Fill,Options,The color of the uncovered corners\n";
// ORIENT_ANGLE is the rotation applied, in degrees, and is the only value this module reports.
constexpr const char* kOutputs =
    "ORIENT_ANGLE,float,,Angle,Results,The rotation applied in degrees\n";
}  // namespace

// extern lets other files use OrientImageCoreDefinition.
extern const ModuleDefinition OrientImageCoreDefinition = {
    "OrientImageCore", "Transforms",
    "Rotates the image so that the main object or the dominant lines are upright.",
    "Orient_Image.php", kInputs, kOutputs, &createModule<OrientImageCore>};

}  // namespace oc::modules
