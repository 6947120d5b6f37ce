// Bottle_Unwrap: flattens the curved label of a bottle or can into a rectangular image.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Empty body; ModuleCore, the virtual base, supplies all behaviour.
class BottleUnwrapCore final : public virtual ModuleCore {};

namespace {
// left and right declare no range. top_curve and bottom_curve allow a bulge of 0 to 500 pixels,
// and visible_angle starts at 1.0 rather than 0, so the lowest accepted angle is one degree.
constexpr const char* kInputs =
    "left,int,,Left Edge,Bottle,The x coordinate of the left side of the bottle\n"
    "right,int,,Right Edge,Bottle,The x coordinate of the right side of the bottle\n"
    "top_curve,int,0;500,Top Curvature,Bottle,The bulge in pixels of the top label edge caused by perspective\n"
    "bottom_curve,int,0;500,Bottom Curvature,Bottle,The bulge in pixels of the bottom label edge caused by perspective\n"
    "visible_angle,float,1.0;180.0,Visible Angle,Bottle,The angle of the bottle surface that faces the camera in degrees\n"
    "interpolate,bool,0:Nearest;1:Bilinear,Sampling,Options,How values between pixel positions are computed\n";
// The empty string declares no result values for this module.
constexpr const char* kOutputs = "";
}  // namespace

// The factory member createModule<BottleUnwrapCore> is what turns this definition into an
// instance.
extern const ModuleDefinition BottleUnwrapCoreDefinition = {
    "BottleUnwrapCore", "Transforms",
    "Flattens the curved label of a bottle or can into a rectangular image.",
    "Bottle_Unwrap.php", kInputs, kOutputs, &createModule<BottleUnwrapCore>};

}  // namespace oc::modules
