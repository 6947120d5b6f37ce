// Gaussian_Blur: blurs the image with Gaussian weights.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class GaussianCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "filter_size,int,0;255,Filter Size,Options,The number of weights across the window (3 to 100; an even size takes one more)\n"
    "theta,float,0.0;10.0,Theta,Options,The spread of the Gaussian weights\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition GaussianCoreDefinition = {
    "GaussianCore", "Filters",
    "Blurs the image with a window of Gaussian weights.",
    "Gaussian_Blur.php", kInputs, kOutputs, &createModule<GaussianCore>};

}  // namespace oc::modules
