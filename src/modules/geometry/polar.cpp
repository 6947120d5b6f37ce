// Polar: unwarps the image around a center into angle and radius axes.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Empty class; its behaviour comes from ModuleCore.
class PolarCore final : public virtual ModuleCore {};

namespace {
// The center here is given in floats, where most other modules shown use ints, so it can lie
// between pixels. scale_x applies to the angle axis and scale_y to the radius axis.
constexpr const char* kInputs =
    "center_x,float,,Center X,Options,The x coordinate of the center of the unwarp\n"
    "center_y,float,,Center Y,Options,The y coordinate of the center of the unwarp\n"
    "scale_x,float,,Scale X,Options,The scale of the angle axis\n"
    "scale_y,float,,Scale Y,Options,The scale of the radius axis\n"
    "sample_mode,list,0:Bilinear;1:Pixelated,Sample Mode,Options,How the source pixels are sampled\n";
// No result values are declared.
constexpr const char* kOutputs = "";
}  // namespace

// The description says "center point" while the header comment says "center"; both describe the
// same input.
extern const ModuleDefinition PolarCoreDefinition = {
    "PolarCore", "Transforms",
    "Unwarps the image around a center point into angle and radius axes.",
    "Polar.php", kInputs, kOutputs, &createModule<PolarCore>};

}  // namespace oc::modules
