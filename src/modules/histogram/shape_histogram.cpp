// Shape_Histogram: reshapes the intensity histogram to follow a chosen distribution.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Empty body: every behavior is inherited from ModuleCore.
class ShapeHistogramCore final : public virtual ModuleCore {};

namespace {
// The reference field is free text with no choices, and its help text ties it to shape choice 3;
// spread's range 0.01;10.0 keeps it above zero.
constexpr const char* kInputs =
    "shape,list,0:Flat;1:Gaussian;2:Exponential;3:Reference Image,Shape,Options,The distribution the histogram is reshaped to\n"
    "reference,text,,Reference Image,Options,The stored image whose histogram is matched when Reference Image is chosen\n"
    "spread,float,0.01;10.0,Spread,Options,The width of the Gaussian or the decay of the exponential shape\n"
    "channels,list,0:Intensity;1:Each Channel,Channels,Options,Whether the intensity or each color channel is reshaped\n";
// No result variables are listed.
constexpr const char* kOutputs = "";
}  // namespace

// Registers ShapeHistogramCore in the Histogram group with its help page and factory.
extern const ModuleDefinition ShapeHistogramCoreDefinition = {
    "ShapeHistogramCore", "Histogram",
    "Reshapes the intensity histogram to follow a chosen distribution.",
    "Shape_Histogram.php", kInputs, kOutputs, &createModule<ShapeHistogramCore>};

}  // namespace oc::modules
