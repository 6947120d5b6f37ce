// Min: replaces each pixel by the smallest value around it.
#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/smooth/box_statistic_modules.h"

namespace oc::modules {

// All behaviour comes from WindowExtremeModule with Extreme::kMin; this class adds nothing.
class MinCore final : public smooth::WindowExtremeModule<smooth::Extreme::kMin> {};

namespace {
// One input per line; direction's choices are written value:label, separated by semicolons.
constexpr const char* kInputs =
    "filter_size,int,,Filter Size,Options,The size of the window around each pixel\n"
    "direction,list,0:all;1:horizontal;2:vertical,Direction,Options,A square window or a horizontal or vertical line of pixels\n";
constexpr const char* kOutputs = "";
}  // namespace

// Ties the name and texts to these lists and to createModule<MinCore>, which builds the module.
extern const ModuleDefinition MinCoreDefinition = {
    "MinCore", "Filters",
    "Replaces each pixel by the smallest value in its neighborhood.",
    "Min.php", kInputs, kOutputs, &createModule<MinCore>};

}  // namespace oc::modules
