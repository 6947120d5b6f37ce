// Max: replaces each pixel by the largest value around it.
#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/smooth/box_statistic_modules.h"

namespace oc::modules {

// All behaviour comes from WindowExtremeModule with Extreme::kMax; this class adds nothing.
class MaxCore final : public smooth::WindowExtremeModule<smooth::Extreme::kMax> {};

namespace {
// One input per line; direction's choices are written value:label, separated by semicolons.
constexpr const char* kInputs =
    "filter_size,int,,Filter Size,Options,The size of the window around each pixel\n"
    "direction,list,0:all;1:horizontal;2:vertical,Direction,Options,A square window or a horizontal or vertical line of pixels\n";
constexpr const char* kOutputs = "";
}  // namespace

// Ties the name and texts to these lists and to createModule<MaxCore>, which builds the module.
extern const ModuleDefinition MaxCoreDefinition = {
    "MaxCore", "Filters",
    "Replaces each pixel by the largest value in its neighborhood.",
    "Max.php", kInputs, kOutputs, &createModule<MaxCore>};

}  // namespace oc::modules
