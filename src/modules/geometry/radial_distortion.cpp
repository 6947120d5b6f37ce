// Radial_Distortion: corrects the barrel or pincushion distortion of a lens.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds nothing to ModuleCore.
class RadialCore final : public virtual ModuleCore {};

namespace {
// k1 and k2 each run from -1.0 to 1.0, k1 for the second-order term and k2 for the fourth-order
// one. scale runs from 0.1 to 10.0, so it cannot be zero.
constexpr const char* kInputs =
    "k1,float,-1.0;1.0,First Coefficient,Lens,The second-order distortion coefficient\n"
    "k2,float,-1.0;1.0,Second Coefficient,Lens,The fourth-order distortion coefficient\n"
    "center_x,int,,Center X,Lens,The x coordinate of the distortion center\n"
    "center_y,int,,Center Y,Lens,The y coordinate of the distortion center\n"
    "scale,float,0.1;10.0,Scale,Options,The zoom applied after the correction\n"
    "interpolate,bool,0:Nearest;1:Bilinear,Sampling,Options,How values between pixel positions are computed\n";
// Declares no outputs.
constexpr const char* kOutputs = "";
}  // namespace

// The class is named RadialCore, while the .php name follows the file's name, Radial_Distortion.
extern const ModuleDefinition RadialCoreDefinition = {
    "RadialCore", "Transforms",
    "Corrects the barrel or pincushion distortion of a lens.",
    "Radial_Distortion.php", kInputs, kOutputs, &createModule<RadialCore>};

}  // namespace oc::modules
