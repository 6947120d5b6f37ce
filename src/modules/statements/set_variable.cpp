// Set_Variable: assigns values, copies, expression results or arrays to up to sixteen variables.
//
// A bracketed name of a variable that does not exist assigns the empty text, as an absent variable
// reads. Array values live in the module's own blocks and are published by reference.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/statements/set_variable.h"
#include "modules/statements/time_words.h"
#include "vars/expression.h"
#include "vars/parse.h"
#include "vars/variable_store.h"

namespace oc::modules {

namespace {

// Bracketed content is cut to this many characters: assign takes at most the 64 characters after
// '[', and stops earlier at the first ']'.
constexpr std::size_t kBracketContentLimit = 64;

// True only for non-empty content made of letters, digits, ':', '_' and spaces. Any other
// character, such as an operator or a '.', sends the content to the expression evaluator instead.
// Digits alone also pass, so they are read as a name.
bool namesVariable(const std::string& content) {
    for (char c : content) {
        const auto u = static_cast<unsigned char>(c);
        if (!CharClass::isLetter(u) && !CharClass::isDigit(u) && c != ':' && c != '_' && c != ' ') return false;
    }
    return !content.empty();
}

// Reads the 32-bit element count stored at the start of an array value or block. Using memcpy
// makes no assumption about the count's alignment.
std::uint32_t readCount(const void* at) {
    std::uint32_t count = 0;
    std::memcpy(&count, at, sizeof count);
    return count;
}

// Elements of an array entry; 0 for entries that are not arrays.
std::uint32_t arrayLength(const EntryView& entry) {
    switch (entry.kind) {
        case ValueKind::IntArray:
        case ValueKind::FloatArray:
        case ValueKind::TextArray: return readCount(entry.value);
        case ValueKind::IntArrayRef:
        case ValueKind::FloatArrayRef:
        case ValueKind::TextArrayRef: {
            // Reference kinds keep the block's address in the entry's word, with the count at the
            // start of the block. A null block counts as empty.
            const void* block = reinterpret_cast<const void*>(entry.word());
            return block != nullptr ? readCount(block) : 0;
        }
        default: return 0;
    }
}

bool isIntArray(ValueKind kind) { return kind == ValueKind::IntArray || kind == ValueKind::IntArrayRef; }
bool isFloatArray(ValueKind kind) { return kind == ValueKind::FloatArray || kind == ValueKind::FloatArrayRef; }
bool isTextArray(ValueKind kind) { return kind == ValueKind::TextArray || kind == ValueKind::TextArrayRef; }

// Index -1 reads a plain value rather than an element. Integers print in decimal, and floats print
// with two decimals in a field of five, so 3.14159 becomes " 3.14". Every other kind is read as
// text through a 64 KiB buffer.
std::string elementText(const EntryView& entry, int index) {
    char text[256];
    if (isIntArray(entry.kind)) {
        std::snprintf(text, sizeof text, "%d", Hashtable::intOf(entry, index));
    } else if (isFloatArray(entry.kind)) {
        std::snprintf(text, sizeof text, "%5.2f", static_cast<double>(Hashtable::floatOf(entry, index)));
    } else {
        std::vector<char> buffer(65536);
        Hashtable::textOf(entry, index, buffer.data(), static_cast<int>(buffer.size()));
        return buffer.data();
    }
    return text;
}

// Copies the variable `source` to `target` with its kind (arrays with all their elements); called
// under the variable lock. The values are taken out of the store before it is written.
void copyVariable(const std::string& source, const std::string& target) {
    Hashtable& store = variableStore();
    int index = -1;
    const EntryView entry = store.select(source.c_str(), -1, &index, true);
    // A non-negative index means the source named a single element. That element is copied as text
    // only when it lies inside the array, and otherwise nothing is published.
    if (index >= 0) {
        if (static_cast<std::uint32_t>(index) < arrayLength(entry)) publishText(target.c_str(), elementText(entry, index).c_str());
        return;
    }
    const std::uint32_t count = arrayLength(entry);
    if (isIntArray(entry.kind)) {
        std::vector<std::int32_t> values(count);
        for (std::uint32_t i = 0; i < count; ++i) values[i] = Hashtable::intOf(entry, static_cast<int>(i));
        publishValue(target.c_str(), values.data(), count, ValueKind::IntArray);
    } else if (isFloatArray(entry.kind)) {
        std::vector<float> values(count);
        for (std::uint32_t i = 0; i < count; ++i) values[i] = Hashtable::floatOf(entry, static_cast<int>(i));
        publishValue(target.c_str(), values.data(), count, ValueKind::FloatArray);
    } else if (isTextArray(entry.kind)) {
        std::vector<std::string> texts;
        for (std::uint32_t i = 0; i < count; ++i) texts.push_back(elementText(entry, static_cast<int>(i)));
        // Pointers are taken only after every string is in texts, because a push_back that grows
        // the vector can move the strings and leave earlier pointers dangling. The texts stay
        // alive until publishValue returns.
        std::vector<const char*> pointers;
        for (const std::string& text : texts) pointers.push_back(text.c_str());
        publishValue(target.c_str(), pointers.data(), count, ValueKind::TextArray);
    } else if (entry.kind == ValueKind::Int || entry.kind == ValueKind::Bool) {
        const std::int32_t value = Hashtable::intOf(entry, -1);
        publishValue(target.c_str(), &value, 1, entry.kind);
    } else if (entry.kind == ValueKind::Float) {
        publishFloat(target.c_str(), Hashtable::floatOf(entry, -1));
    } else {
        // Any other kind is published as its text form.
        publishText(target.c_str(), elementText(entry, -1).c_str());
    }
}

// Always returns at least one part, and empty parts are kept: "" gives one empty part, and "1,,2"
// gives "1", "" and "2". On the last part comma is npos, so the length wraps and substr takes the
// rest.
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

// Clearing made lets once-only assignments run again on the next pass.
bool SetVariableCore::initialize() {
    for (Assignment& a : assignments_) a.made = false;
    return ModuleCore::initialize();
}

// A list with a letter holds texts, else one with a '.' floats, else integers.
void SetVariableCore::assignArray(Assignment& a) {
    const std::vector<std::string> parts = splitAtCommas(a.value);
    const auto count = static_cast<std::uint32_t>(parts.size());
    bool hasLetter = false;
    // The letter test covers the whole value, not each element, so "1,2,x" makes all three
    // elements texts.
    for (char c : a.value) hasLetter = hasLetter || CharClass::isLetter(static_cast<unsigned char>(c));
    const char* name = a.variable.c_str();
    if (hasLetter) {
        // The strings are kept in the assignment because only pointers to them are published. They
        // are replaced only when this assignment's array is built again.
        a.texts = parts;
        // A failed resize returns before publishing, which leaves the variable as it was.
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
    const char* name = a.variable.c_str();
    // Time words are tried first, so "[Now]" yields a date text rather than a copy of a variable
    // named Now.
    if (std::optional<std::string> time = timeWordText(a.value.c_str())) {
        publishText(name, time->c_str());
        return;
    }
    if (!a.value.empty() && a.value[0] == '[') {
        const std::size_t close = a.value.find(']');
        // For "[a+b]" close is 4 and content is "a+b". Text after the ']' is ignored, and without
        // a ']' up to 64 characters after the '[' are taken.
        const std::string content = a.value.substr(1, std::min(close, kBracketContentLimit + 1) - 1);
        if (namesVariable(content)) {
            copyVariable(content, a.variable);
        } else {
            // The result starts at 0 and is published as a float whatever form the expression has.
            float result = 0.0f;
            evaluateExpression(content.c_str(), &result);
            publishFloat(name, result);
        }
        return;
    }
    // The array flag applies only to unbracketed values that are not time words.
    if (a.array) {
        assignArray(a);
    } else {
        publishText(name, a.value.c_str());
    }
}

int SetVariableCore::process(unsigned char*, void*, unsigned char*, int, int, int) {
    // The whole pass runs under the variable lock. When the lock cannot be taken, nothing is
    // assigned and the pass still returns 1.
    VariableLock lock("Set_Variable");
    if (!lock.taken()) return 1;
    for (Assignment& a : assignments_) {
        // Assignments run in order from 1 to 16. One without a variable name is skipped, and a
        // once-only one stops after its first pass. made is set even when an array resize failed.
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
