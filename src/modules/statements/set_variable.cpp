// Set_Variable: assigns values, copies, expression results or arrays to up to sixteen variables.
// Array values live in the module's own blocks and are published by reference.
#include <string>
#include <vector>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/statements/assign_value.h"
#include "modules/statements/set_variable.h"
#include "modules/statements/time_words.h"
#include "vars/parse.h"
#include "vars/variable_store.h"

namespace oc::modules {

namespace {

std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

}  // namespace

SetVariableCore::SetVariableCore() {
    for (int k = 0; k < kAssignments; ++k) {
        const std::string n = std::to_string(k + 1);
        Assignment& a = assignments_[k];
        declareText(("variable_" + n).c_str(), a.variable, "");
        declareText(("value_" + n).c_str(), a.value, "");
        declareBool(("set_" + n + "_once").c_str(), a.once, false);
        declareBool(("set_" + n + "_array").c_str(), a.array, false);
    }
}

bool SetVariableCore::initialize() {
    for (Assignment& a : assignments_) a.made = false;
    return ModuleCore::initialize();
}

// A list with a letter holds texts, else one with a '.' floats, else integers.
void SetVariableCore::assignArray(Assignment& a) {
    const std::vector<std::string> parts = splitAtCommas(a.value);
    const auto count = static_cast<std::uint32_t>(parts.size());
    bool hasLetter = false;
    for (char c : a.value) hasLetter = hasLetter || CharClass::isLetter(static_cast<unsigned char>(c));
    const char* name = a.variable.c_str();
    if (hasLetter) {
        a.texts = parts;
        if (!a.textPointers.resize(count)) return;
        for (std::uint32_t i = 0; i < count; ++i) a.textPointers[i] = a.texts[i].c_str();
        a.textPointers.publish(name);
    } else if (a.value.find('.') != std::string::npos) {
        if (!a.floats.resize(count)) return;
        for (std::uint32_t i = 0; i < count; ++i) a.floats[i] = parseNumber(parts[i].c_str());
        a.floats.publish(name);
    } else {
        if (!a.ints.resize(count)) return;
        for (std::uint32_t i = 0; i < count; ++i) a.ints[i] = parseInteger(parts[i].c_str());
        a.ints.publish(name);
    }
}

void SetVariableCore::assign(Assignment& a) {
    const bool special = timeWordOffset(a.value.c_str()).has_value() || (!a.value.empty() && a.value[0] == '[');
    if (a.array && !special) {
        assignArray(a);
    } else {
        assignValue(a.variable, a.value);
    }
}

int SetVariableCore::process(unsigned char*, void*, unsigned char*, int, int, int) {
    VariableLock lock("Set_Variable");
    if (!lock.taken()) return 1;
    for (Assignment& a : assignments_) {
        if (a.variable.empty() || (a.once && a.made)) continue;
        assign(a);
        a.made = true;
    }
    return 1;
}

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
