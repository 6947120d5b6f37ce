// Fisheye_Transform: corrects or simulates the strong barrel distortion of a fisheye lens.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Empty class built by createModule<FisheyeTransformCore> below.
class FisheyeTransformCore final : public virtual ModuleCore {};

namespace {
// field_of_view runs from 1.0 to 360.0 degrees. The lens center has no declared range. direction 0
// removes the fisheye effect and 1 adds it, and for interpolate, 0 selects Nearest and 1 Bilinear.
constexpr const char* kInputs =
    "field_of_view,float,1.0;360.0,Field Of View,Lens,The angle covered by the lens in degrees\n"
    "center_x,int,,Center X,Lens,The x coordinate of the lens center\n"
    "center_y,int,,Center Y,Lens,The y coordinate of the lens center\n"
    "direction,list,0:Remove Distortion;1:Add Distortion,Direction,Options,Whether the fisheye effect is corrected or created\n"
    "interpolate,bool,0:Nearest;1:Bilinear,Sampling,Options,How values between pixel positions are computed\n";
// Declares no result values.
constexpr const char* kOutputs = "";
}  // namespace

// extern gives this const definition external linkage so other files can reach it.
extern const ModuleDefinition FisheyeTransformCoreDefinition = {
    "FisheyeTransformCore", "Transforms",
    "Corrects or simulates the strong barrel distortion of a fisheye lens.",
    "Fisheye_Transform.php", kInputs, kOutputs, &createModule<FisheyeTransformCore>};

}  // namespace oc::modules
