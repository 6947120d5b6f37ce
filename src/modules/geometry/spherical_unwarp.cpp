// Spherical_Unwarp: unwraps the ring image of a mirror or fisheye panoramic camera into a flat panorama.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Has no members of its own.
class SphericalUnwarpCore final : public virtual ModuleCore {};

namespace {
// inner_radius may be 0 while outer_radius starts at 1, so an inner radius of 0 unwraps the ring
// from its center outward. start_angle runs from 0.0 to 360.0 degrees, and output_width can be as
// large as 20000 pixels.
constexpr const char* kInputs =
    "center_x,int,,Center X,Ring,The x coordinate of the ring center\n"
    "center_y,int,,Center Y,Ring,The y coordinate of the ring center\n"
    "inner_radius,int,0;10000,Inner Radius,Ring,The radius in pixels of the inner edge of the ring\n"
    "outer_radius,int,1;10000,Outer Radius,Ring,The radius in pixels of the outer edge of the ring\n"
    "start_angle,float,0.0;360.0,Start Angle,Options,The angle in degrees at which the panorama begins\n"
    "output_width,int,1;20000,Output Width,Options,The width of the panorama in pixels\n"
    "interpolate,bool,0:Nearest;1:Bilinear,Sampling,Options,How values between pixel positions are computed\n";
// Empty output table: no values are reported.
constexpr const char* kOutputs = "";
}  // namespace

// The definition carries the class name "SphericalUnwarpCore" and the category "Transforms",
// together with its factory.
extern const ModuleDefinition SphericalUnwarpCoreDefinition = {
    "SphericalUnwarpCore", "Transforms",
    "Unwraps the ring image of a mirror or fisheye panoramic camera into a flat panorama.",
    "Spherical_Unwarp.php", kInputs, kOutputs, &createModule<SphericalUnwarpCore>};

}  // namespace oc::modules
