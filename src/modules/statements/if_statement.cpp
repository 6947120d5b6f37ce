// If_Statement: tests up to four joined conditions on variables so that a pipeline can branch.
//
// Dates (comparison type "date") are read in the "MM/DD/YYYY HH:MI:SS" form the time words produce,
// the time part optional; a text that is no such date reads as earlier than every date.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/statements/if_statement.h"
#include "modules/statements/time_words.h"
#include "vars/parse.h"
#include "vars/value_text.h"
#include "vars/variable_store.h"

namespace oc::modules {

namespace {

// The values start at 1 to match the comparison_N list. They also form ranges that holds relies
// on: 1 to 6 are orderings, 7 to 14 are text tests, 15 and 16 are null tests, and 17 and 18 are
// multiples. Reordering them would change which branch each comparison takes.
enum Comparison {
    kEquals = 1,
    kNotEquals,
    kGreater,
    kGreaterOrEqual,
    kLess,
    kLessOrEqual,
    kContains,
    kNotContains,
    kIsWithin,
    kIsNotWithin,
    kEndsWith,
    kNotEndsWith,
    kStartsWith,
    kNotStartsWith,
    kIsNull,
    kIsNotNull,
    kIsMultiple,
    kIsNotMultiple,
};

// These values match the comparison_type_N list, 1 to 6.
enum ComparisonType { kText = 1, kCaseSensitive, kInteger, kFloat, kDate, kHexadecimal };

constexpr int kTextSize = 257;  // variable texts are read up to 256 characters

// Only operator< is used, so a float NaN on either side yields 0 and counts as equal. For example,
// threeWay(2, 5) is -1 and threeWay(5, 2) is 1.
template <class T>
int threeWay(T left, T right) {
    return left < right ? -1 : (right < left ? 1 : 0);
}

// Any comparison outside 1 to 6 yields false here.
bool holdsOrdering(int comparison, int order) {
    switch (comparison) {
        case kEquals: return order == 0;
        case kNotEquals: return order != 0;
        case kGreater: return order > 0;
        case kGreaterOrEqual: return order >= 0;
        case kLess: return order < 0;
        case kLessOrEqual: return order <= 0;
        default: return false;
    }
}

// Case-insensitive text comparison upper-cases both sides through this function before comparing.
std::string folded(const std::string& text, bool ignoreCase) {
    std::string out = text;
    if (ignoreCase)
        for (char& c : out) c = static_cast<char>(CharClass::toUpper(static_cast<unsigned char>(c)));
    return out;
}

// An empty right side makes contains, starts-with and ends-with all true. "Is within" swaps the
// roles: for left "ABC" and right "B", contains holds but is within does not. A left side shorter
// than the right side fails starts-with because the comparison covers all of left.
bool holdsTextTest(int comparison, const std::string& left, const std::string& right) {
    const bool startsWith = left.compare(0, right.size(), right) == 0;
    const bool endsWith = left.size() >= right.size() && left.compare(left.size() - right.size(), right.size(), right) == 0;
    switch (comparison) {
        case kContains: return left.find(right) != std::string::npos;
        case kNotContains: return left.find(right) == std::string::npos;
        case kIsWithin: return right.find(left) != std::string::npos;
        case kIsNotWithin: return right.find(left) == std::string::npos;
        case kEndsWith: return endsWith;
        case kNotEndsWith: return !endsWith;
        case kStartsWith: return startsWith;
        case kNotStartsWith: return !startsWith;
        default: return false;
    }
}

// A zero divisor never counts as a multiple, so only "is not a multiple" holds. Otherwise the
// remainder decides: 10 and 3 leave 1 (not a multiple), and -6 and 3 leave 0 (a multiple).
bool holdsMultiple(int comparison, std::int64_t left, std::int64_t right) {
    if (right == 0) return comparison == kIsNotMultiple;
    const bool multiple = left % right == 0;
    return comparison == kIsMultiple ? multiple : !multiple;
}

// Text that parseDateTime rejects becomes the lowest int64 value, so it orders before every real
// date.
std::int64_t dateNumber(const std::string& text) {
    return parseDateTime(text.c_str()).value_or(std::numeric_limits<std::int64_t>::min());
}

// The buffer starts zeroed, so a variable that writes nothing reads as an empty text. Longer texts
// are cut to 256 characters.
std::string variableText(const std::string& name) {
    char text[kTextSize] = {};
    variableStore().getText(name.c_str(), text, sizeof text);
    return text;
}

// A time word becomes the time it names; any other value stays as it is.
std::string timeWordOr(const std::string& value) { return timeWordText(value.c_str()).value_or(value); }

// The value text in the text form: a time word becomes its time, "[name]" the variable's text.
std::string valueText(const std::string& value) {
    // The time word is resolved first, and resolveText then turns the result into the text that
    // gets compared.
    char text[kTextSize] = {};
    resolveText(timeWordOr(value).c_str(), text, sizeof text);
    return text;
}

}  // namespace

// Every character shifts the number by four bits; a hexadecimal digit fills them ("0x1F" is 0x1F).
std::uint32_t hexadecimalNumber(const std::string& text) {
    // The number is 32 bits wide, so only the last eight characters survive the shifts. For
    // example, "123456789" gives 0x23456789.
    std::uint32_t number = 0;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(CharClass::toUpper(static_cast<unsigned char>(c)));
        std::uint32_t digit = 0;
        if (u >= '0' && u <= '9') digit = u - '0';
        if (u >= 'A' && u <= 'F') digit = u - 'A' + 10;
        number = (number << 4) | digit;
    }
    return number;
}

// Each condition takes its own variable lock. A comparison below 1, or a lock that cannot be
// taken, makes the condition false. Null tests use only the store's truth of the variable and
// ignore the type.
bool IfStatementCore::holds(const Condition& condition) {
    const int comparison = condition.comparison;
    const int type = condition.type;
    if (comparison < 1) return false;
    VariableLock lock("If_Statement");
    if (!lock.taken()) return false;
    Hashtable& store = variableStore();
    const char* name = condition.variable.c_str();
    if (comparison == kIsNull) return !store.isTrue(name);
    if (comparison == kIsNotNull) return store.isTrue(name);

    // For integer and float types, the value is only translated from a time word before being
    // resolved as a number. Multiples are tested on integer reads even when the type is float.
    if (type == kInteger || type == kFloat) {
        const std::string value = timeWordOr(condition.value);
        if (comparison == kIsMultiple || comparison == kIsNotMultiple)
            return holdsMultiple(comparison, store.getInt(name), resolveInteger(value.c_str()));
        if (type == kInteger)
            return holdsOrdering(comparison, threeWay(store.getInt(name), resolveInteger(value.c_str())));
        return holdsOrdering(comparison, threeWay(store.getFloat(name), resolveFloat(value.c_str())));
    }

    const std::string left = variableText(condition.variable);
    const std::string right = valueText(condition.value);
    switch (type) {
        case kText:
        case kCaseSensitive:
            // Comparisons from 7 upward go to the text tests, and 17 and 18 find no case there, so
            // text types never hold for multiples.
            if (comparison >= kContains)
                return holdsTextTest(comparison, folded(left, type == kText), folded(right, type == kText));
            return holdsOrdering(comparison, threeWay(folded(left, type == kText), folded(right, type == kText)));
        case kDate:
            if (comparison >= kIsMultiple) return holdsMultiple(comparison, dateNumber(left), dateNumber(right));
            // Text tests (7 to 14) on dates are always false because of the <= kLessOrEqual guard.
            return comparison <= kLessOrEqual && holdsOrdering(comparison, threeWay(dateNumber(left), dateNumber(right)));
        case kHexadecimal:
            if (comparison >= kIsMultiple)
                return holdsMultiple(comparison, hexadecimalNumber(left), hexadecimalNumber(right));
            // As with dates, text tests on hexadecimal numbers are always false.
            return comparison <= kLessOrEqual &&
                   holdsOrdering(comparison, threeWay(hexadecimalNumber(left), hexadecimalNumber(right)));
        default: return false;
    }
}

// Parameters are named with suffixes 1 to 4. Only join_1 to join_3 exist, since join k links
// condition k + 1 to the result so far.
IfStatementCore::IfStatementCore() {
    for (int k = 0; k < kConditions; ++k) {
        const std::string n = std::to_string(k + 1);
        declareText(("variable_" + n).c_str(), conditions_[k].variable, "");
        declareInt(("comparison_" + n).c_str(), conditions_[k].comparison, kEquals);
        declareInt(("comparison_type_" + n).c_str(), conditions_[k].type, kText);
        declareText(("value_" + n).c_str(), conditions_[k].value, "");
        if (k + 1 < kConditions) declareInt(("join_" + n).c_str(), joins_[k], 0);
    }
    declareBool("has_else", hasElse_, false);
    declareBool("is_latch", isLatch_, false);
}

// Joins apply left to right with no precedence, so "A OR B AND C" becomes (A || B) && C. Both
// sides are always evaluated. The first join of 0 ends the chain, and conditions after it are
// ignored.
bool IfStatementCore::evaluate() {
    bool result = holds(conditions_[0]);
    for (int k = 0; k + 1 < kConditions && joins_[k] > 0; ++k) {
        const bool next = holds(conditions_[k + 1]);
        result = joins_[k] == 1 ? result && next : result || next;
    }
    return result;
}

// With a latch, the result holds only on the pass where the raw result turns from false to true.
// lastResult_ keeps the raw result, so a false pass re-arms it. Raw results true, true, false,
// true report 1, -3, -3, 1.
int IfStatementCore::process(unsigned char*, void*, unsigned char*, int, int, int) {
    bool result = evaluate();
    if (isLatch_) {
        const bool wasTrue = lastResult_;
        lastResult_ = result;
        result = result && !wasTrue;
    } else {
        lastResult_ = result;
    }
    return result ? 1 : -3;
}

// The library passes no processing flag to annotate, so annotating only forgets the last result
// (which re-arms a latch).
int IfStatementCore::annotate(unsigned char*, void*, unsigned char*, int, int, int) {
    lastResult_ = false;
    return 1;
}

namespace {
// Each condition has four inputs in group "Condition N" plus a join to the next condition.
// has_else and is_latch sit under Options.
constexpr const char* kInputs =
    "variable_1,text,,Variable,Condition 1,The name of the variable tested by condition 1\n"
    "comparison_1,list,1:equals;2:not equals;3:greater;4:greater than or equal;5:less than;6:less than or equal;7:contains;8:not contains;9:is within;10:is not within;11:endswith;12:not endswith;13:startswith;14:not startswith;15:is null;16:is not null;17:is a multiple of;18:is not a multiple of,Comparison,Condition 1,How the variable is compared with the value\n"
    "comparison_type_1,list,1:text;2:case sensitive;3:integer;4:float;5:date;6:hexadecimal,Comparison Type,Condition 1,How the variable and the value are read before they are compared\n"
    "value_1,text,,Value,Condition 1,The value to compare with: a number, text, a variable name, an [expression] or a time such as [Now] or [5 min ago]\n"
    "join_1,int,0;2,Join,Condition 1,How condition 2 joins the result so far: 0 not used, 1 AND, 2 OR\n"
    "variable_2,text,,Variable,Condition 2,The name of the variable tested by condition 2\n"
    "comparison_2,list,1:equals;2:not equals;3:greater;4:greater than or equal;5:less than;6:less than or equal;7:contains;8:not contains;9:is within;10:is not within;11:endswith;12:not endswith;13:startswith;14:not startswith;15:is null;16:is not null;17:is a multiple of;18:is not a multiple of,Comparison,Condition 2,How the variable is compared with the value\n"
    "comparison_type_2,list,1:text;2:case sensitive;3:integer;4:float;5:date;6:hexadecimal,Comparison Type,Condition 2,How the variable and the value are read before they are compared\n"
    "value_2,text,,Value,Condition 2,The value to compare with: a number, text, a variable name, an [expression] or a time such as [Now] or [5 min ago]\n"
    "join_2,int,0;2,Join,Condition 2,How condition 3 joins the result so far: 0 not used, 1 AND, 2 OR\n"
    "variable_3,text,,Variable,Condition 3,The name of the variable tested by condition 3\n"
    "comparison_3,list,1:equals;2:not equals;3:greater;4:greater than or equal;5:less than;6:less than or equal;7:contains;8:not contains;9:is within;10:is not within;11:endswith;12:not endswith;13:startswith;14:not startswith;15:is null;16:is not null;17:is a multiple of;18:is not a multiple of,Comparison,Condition 3,How the variable is compared with the value\n"
    "comparison_type_3,list,1:text;2:case sensitive;3:integer;4:float;5:date;6:hexadecimal,Comparison Type,Condition 3,How the variable and the value are read before they are compared\n"
    "value_3,text,,Value,Condition 3,The value to compare with: a number, text, a variable name, an [expression] or a time such as [Now] or [5 min ago]\n"
    "join_3,int,0;2,Join,Condition 3,How condition 4 joins the result so far: 0 not used, 1 AND, 2 OR\n"
    "variable_4,text,,Variable,Condition 4,The name of the variable tested by condition 4\n"
    "comparison_4,list,1:equals;2:not equals;3:greater;4:greater than or equal;5:less than;6:less than or equal;7:contains;8:not contains;9:is within;10:is not within;11:endswith;12:not endswith;13:startswith;14:not startswith;15:is null;16:is not null;17:is a multiple of;18:is not a multiple of,Comparison,Condition 4,How the variable is compared with the value\n"
    "comparison_type_4,list,1:text;2:case sensitive;3:integer;4:float;5:date;6:hexadecimal,Comparison Type,Condition 4,How the variable and the value are read before they are compared\n"
    "value_4,text,,Value,Condition 4,The value to compare with: a number, text, a variable name, an [expression] or a time such as [Now] or [5 min ago]\n"
    "has_else,bool,0:No else;1:Has else,Has Else,Options,The statement is followed by an else branch for the pipeline runner\n"
    "is_latch,bool,0:Level;1:Latch,Latch,Options,Hold only on the pass where the condition becomes true, and re-arm once it is false\n";
constexpr const char* kOutputs = "";
}  // namespace

// The description here matches the runner's use of process: 1 runs the enclosed modules, and -3
// skips them.
extern const ModuleDefinition IfStatementCoreDefinition = {
    "IfStatementCore", "Statements",
    "Tests up to four conditions on variables and runs the enclosed modules only when the joined result holds.",
    "If_Statement.php", kInputs, kOutputs, &createModule<IfStatementCore>};

}  // namespace oc::modules
