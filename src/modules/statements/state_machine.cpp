// State_Machine: a finite state machine whose states move on conditions and time limits and set variables.
// The settings are this module's own layout: up to 16 states numbered from 0 (x), each with a
// condition, a time limit and up to 8 variables set on entry (y counting from 1).
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class FSMCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "state_count,int,1;16,State Count,Options,The number of states, numbered from 0\n"
    "initial_state,int,0;15,Initial State,Options,The state the machine starts in\n"
    "state_variable,text,,State Variable,Options,The variable that holds the number of the current state\n"
    "state_x_condition,text,,Condition,States,An expression that moves the machine from state x to its next state when it is true, x counting from 0\n"
    "state_x_next_state,int,0;15,Next State,States,The state entered when the condition of state x holds\n"
    "state_x_time_limit,int,,Time Limit,States,How long the machine may stay in state x before it moves to its timeout state, 0 for no limit\n"
    "state_x_time_unit,list,0:days;1:hours;2:minutes;3:seconds;4:milliseconds,Time Unit,States,The unit of the time limit of state x\n"
    "state_x_timeout_state,int,0;15,Timeout State,States,The state entered when the time limit of state x runs out\n"
    "state_x_variable_set_y,text,,Variable to Set,States,The name of variable y that is set when state x is entered, y counting from 1 to 8\n"
    "state_x_value_set_y,text,,Value to Set,States,The value given to variable y of state x: text, a [variable] or an [expression]\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition FSMCoreDefinition = {
    "FSMCore", "Other",
    "Runs a finite state machine whose states move on conditions or time limits and set variables when entered.",
    "State_Machine.php", kInputs, kOutputs, &createModule<FSMCore>};

}  // namespace oc::modules
