// Set_Variable: assigns values, copies, expression results or arrays to up to sixteen variables.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class SetVariableCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "variable_x,text,,Variable,Assignments,The name of the variable that assignment x sets, x counting from 1 to 16\n"
    "value_x,text,,Value,Assignments,The value of assignment x: text, a [variable] to copy, an [expression] or a time such as [Now]\n"
    "set_x_once,bool,0:no;1:yes,Set Once,Assignments,Make assignment x only once instead of on every pass\n"
    "set_x_array,bool,0:Single value;1:Array,Set Array,Assignments,Assign the value of assignment x as an array of its comma-separated elements\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition SetVariableCoreDefinition = {
    "SetVariableCore", "Variables",
    "Sets up to sixteen variables to values, to other variables, to expression results or to arrays.",
    "Set_Variable.php", kInputs, kOutputs, &createModule<SetVariableCore>};

}  // namespace oc::modules
