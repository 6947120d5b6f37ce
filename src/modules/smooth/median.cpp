// Median: replaces each pixel by the color of median intensity around it.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class MedianCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "filter_size,int,,Filter Size,Options,The width and height of the window around each pixel (2 to 100)\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition MedianCoreDefinition = {
    "MedianCore", "Filters",
    "Replaces each pixel by the color of the neighboring pixel of median intensity.",
    "Median.php", kInputs, kOutputs, &createModule<MedianCore>};

}  // namespace oc::modules
