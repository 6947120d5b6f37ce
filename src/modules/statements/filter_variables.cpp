// Filter_Variables: smooths variables over their recent values with a choice of filters.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class FilterVariablesCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "variables_to_process,text,,Variables to Process,Options,The names of the variables to filter, one per line\n"
    "filter_type,list,0:Mean;1:Median;2:Mode;3:Bilateral;4:Max;5:Min;6:Midpoint;7:Peak;8:Valley;9:Change;10:Line;11:Delta,Filter Type,Options,The filter applied to the recent values of each variable\n"
    "bilateral_threshold,float,,Bilateral Threshold,Options,The largest difference from the current value that a past value may have to count in the bilateral filter\n"
    "past_memory_size,int,,Past Memory Size,Options,The number of recent values the filter looks at\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition FilterVariablesCoreDefinition = {
    "FilterVariablesCore", "Variables",
    "Filters the listed variables over their recent values, for example by mean, median or change.",
    "Filter_Variables.php", kInputs, kOutputs, &createModule<FilterVariablesCore>};

}  // namespace oc::modules
