// Radial_Intensity: corrects the darkening toward the image corners caused by lens vignetting.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Empty: the behaviour comes from ModuleCore, and the definition below creates it.
class RadialIntensityCore final : public virtual ModuleCore {};

namespace {
// center_x and center_y leave the range field empty, so no bounds are declared for them; falloff
// starts at 0.1, not 0.
constexpr const char* kInputs =
    "strength,float,0.0;10.0,Strength,Options,How much the corners are brightened\n"
    "falloff,float,0.1;10.0,Falloff,Options,The exponent of the brightness falloff with distance from the center\n"
    "center_x,int,,Center X,Options,The x coordinate of the brightest point\n"
    "center_y,int,,Center Y,Options,The y coordinate of the brightest point\n";
// No outputs: the module publishes no results.
constexpr const char* kOutputs = "";
}  // namespace

// Registered in the Beta category rather than Adjust.
extern const ModuleDefinition RadialIntensityCoreDefinition = {
    "RadialIntensityCore", "Beta",
    "Corrects the darkening toward the image corners caused by lens vignetting.",
    "Radial_Intensity.php", kInputs, kOutputs, &createModule<RadialIntensityCore>};

}  // namespace oc::modules
