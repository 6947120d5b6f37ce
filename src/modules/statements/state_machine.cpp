// State_Machine: a finite state machine whose states move on conditions and time limits and set variables.
// The settings are this module's own layout: up to 16 states numbered from 0 (x), each with a
// condition, a time limit and up to 8 variables set on entry (y counting from 1).
//
// Each pass: the first pass enters the initial state. Later passes test the current state's
// condition (a number, a variable name or an expression; true when not 0): when it holds, the
// machine enters the next state; otherwise, when the state has a time limit and has lasted that
// long, it enters the timeout state. At most one move per pass. Entering a state sets its variables
// (values as Set_Variable reads them) and restarts its clock. The state variable, when named, holds
// the current state's number after every pass. State numbers outside the state count are clamped.
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/statements/assign_value.h"
#include "platform/system.h"
#include "vars/value_text.h"
#include "vars/variable_store.h"

namespace oc::modules {

class FSMCore final : public virtual ModuleCore {
public:
    static constexpr int kStates = 16;
    static constexpr int kSettings = 8;
    static constexpr IntRange kStateCountRange{1, kStates};
    static constexpr IntRange kStateNumberRange{0, kStates - 1};

    FSMCore() {
        declareInt("state_count", stateCount_, 1);
        declareInt("initial_state", initialState_, 0);
        declareText("state_variable", stateVariable_, "");
        for (int x = 0; x < kStates; ++x) {
            State& s = states_[x];
            const std::string prefix = "state_" + std::to_string(x) + "_";
            declareText((prefix + "condition").c_str(), s.condition, "");
            declareInt((prefix + "next_state").c_str(), s.nextState, 0);
            declareInt((prefix + "time_limit").c_str(), s.timeLimit, 0);
            declareInt((prefix + "time_unit").c_str(), s.timeUnit, kSeconds);
            declareInt((prefix + "timeout_state").c_str(), s.timeoutState, 0);
            for (int y = 0; y < kSettings; ++y) {
                const std::string n = std::to_string(y + 1);
                declareText((prefix + "variable_set_" + n).c_str(), s.variables[y], "");
                declareText((prefix + "value_set_" + n).c_str(), s.values[y], "");
            }
        }
    }

    bool initialize() override {
        started_ = false;
        return ModuleCore::initialize();
    }

    int process(unsigned char*, void*, unsigned char*, int, int, int) override {
        if (!started_) {
            started_ = true;
            enter(initialState_);
        } else {
            const State& s = states_[current_];
            if (!s.condition.empty() && resolveFloat(s.condition.c_str()) != 0.0f) {
                enter(s.nextState);
            } else if (s.timeLimit > 0 && steadyMilliseconds() - enteredAt_ >= limitMilliseconds(s)) {
                enter(s.timeoutState);
            }
        }
        if (!stateVariable_.empty()) publishInt(stateVariable_.c_str(), current_);
        return 1;
    }

private:
    enum TimeUnit { kDays = 0, kHours, kMinutes, kSeconds, kMilliseconds };
    struct State {
        std::string condition;
        int nextState = 0;
        int timeLimit = 0;
        int timeUnit = kSeconds;
        int timeoutState = 0;
        std::string variables[kSettings];
        std::string values[kSettings];
    };

    static std::uint64_t limitMilliseconds(const State& s) {
        static constexpr std::uint64_t kUnitMs[] = {86400000, 3600000, 60000, 1000, 1};
        return static_cast<std::uint64_t>(s.timeLimit) * kUnitMs[std::clamp(s.timeUnit, 0, 4)];
    }

    void enter(int state) {
        current_ = std::clamp(state, 0, kStateCountRange.clamp(stateCount_) - 1);
        enteredAt_ = steadyMilliseconds();
        const State& s = states_[current_];
        for (int y = 0; y < kSettings; ++y)
            if (!s.variables[y].empty()) assignValue(s.variables[y], s.values[y]);
    }

    int stateCount_ = 1;
    int initialState_ = 0;
    std::string stateVariable_;
    State states_[kStates];
    bool started_ = false;
    int current_ = 0;
    std::uint64_t enteredAt_ = 0;
};

namespace {
constexpr auto kStateNumbers = rangeOptions<FSMCore::kStateNumberRange>();
constexpr auto kInputs = catalogText(
    "state_count,int,", rangeOptions<FSMCore::kStateCountRange>(), ",State Count,Options,The number of states, numbered from 0\n"
    "initial_state,int,", kStateNumbers, ",Initial State,Options,The state the machine starts in\n"
    "state_variable,text,,State Variable,Options,The variable that holds the number of the current state\n"
    "state_x_condition,text,,Condition,States,An expression that moves the machine from state x to its next state when it is true, x counting from 0\n"
    "state_x_next_state,int,", kStateNumbers, ",Next State,States,The state entered when the condition of state x holds\n"
    "state_x_time_limit,int,,Time Limit,States,How long the machine may stay in state x before it moves to its timeout state, 0 for no limit\n"
    "state_x_time_unit,list,0:days;1:hours;2:minutes;3:seconds;4:milliseconds,Time Unit,States,The unit of the time limit of state x\n"
    "state_x_timeout_state,int,", kStateNumbers, ",Timeout State,States,The state entered when the time limit of state x runs out\n"
    "state_x_variable_set_y,text,,Variable to Set,States,The name of variable y that is set when state x is entered, y counting from 1 to 8\n"
    "state_x_value_set_y,text,,Value to Set,States,The value given to variable y of state x: text, a [variable] or an [expression]\n");
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition FSMCoreDefinition = {
    "FSMCore", "Other",
    "Runs a finite state machine whose states move on conditions or time limits and set variables when entered.",
    "State_Machine.php", kInputs.c_str(), kOutputs, &createModule<FSMCore>};

}  // namespace oc::modules
