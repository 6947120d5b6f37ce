// Cylindrical_Unwarp: removes the distortion of a camera looking at a cylindrical surface.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds no members to ModuleCore.
class CylindricalUnwarpCore final : public virtual ModuleCore {};

namespace {
// radius is a float from 1.0 to 10000.0. center has no range and is read across the axis
// direction, so with axis 0 (Vertical) it is an x coordinate.
constexpr const char* kInputs =
    "radius,float,1.0;10000.0,Radius,Cylinder,The radius of the cylinder in pixels\n"
    "axis,list,0:Vertical;1:Horizontal,Axis,Cylinder,The direction of the cylinder axis\n"
    "center,int,,Center,Cylinder,The image coordinate of the cylinder axis across its direction\n"
    "interpolate,bool,0:Nearest;1:Bilinear,Sampling,Options,How values between pixel positions are computed\n";
// Empty output table: nothing is reported besides the image.
constexpr const char* kOutputs = "";
}  // namespace

// extern makes this const definition visible outside this file.
extern const ModuleDefinition CylindricalUnwarpCoreDefinition = {
    "CylindricalUnwarpCore", "Transforms",
    "Removes the distortion of a camera looking at a cylindrical surface.",
    "Cylindrical_Unwarp.php", kInputs, kOutputs, &createModule<CylindricalUnwarpCore>};

}  // namespace oc::modules
