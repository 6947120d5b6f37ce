// Bilateral: smooths the image while keeping edges by averaging only similar values.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class BilateralCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "filter_size,int,0;10000,Filter Size,Options,The width and height of the window around each pixel (3 to 1000)\n"
    "similarity_threshold,int,0;255,Similarity Threshold,Options,Only window values within this distance of the pixel's own value are averaged\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition BilateralCoreDefinition = {
    "BilateralCore", "Filters",
    "Smooths the image while keeping edges by averaging only the neighboring values similar to each pixel.",
    "Bilateral.php", kInputs, kOutputs, &createModule<BilateralCore>};

}  // namespace oc::modules
