// Spherical_Transform: maps the image onto a sphere, bulging the center outward or pinching it inward.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Empty body; ModuleCore supplies the behaviour.
class SphericalTransformCore final : public virtual ModuleCore {};

namespace {
// strength runs from -1.0 to 1.0: positive values bulge outward, negative values pinch inward, and
// the sign alone picks the direction. radius is at least 1 pixel, and the center has no declared
// range.
constexpr const char* kInputs =
    "radius,int,1;10000,Radius,Options,The radius of the affected area in pixels\n"
    "strength,float,-1.0;1.0,Strength,Options,Positive values bulge outward and negative values pinch inward\n"
    "center_x,int,,Center X,Options,The x coordinate of the sphere center\n"
    "center_y,int,,Center Y,Options,The y coordinate of the sphere center\n"
    "interpolate,bool,0:Nearest;1:Bilinear,Sampling,Options,How values between pixel positions are computed\n";
// Declares no outputs.
constexpr const char* kOutputs = "";
}  // namespace

// extern makes this definition reachable from other files.
extern const ModuleDefinition SphericalTransformCoreDefinition = {
    "SphericalTransformCore", "Transforms",
    "Maps the image onto a sphere, bulging the center outward or pinching it inward.",
    "Spherical_Transform.php", kInputs, kOutputs, &createModule<SphericalTransformCore>};

}  // namespace oc::modules
