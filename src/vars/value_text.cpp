// A value text is a number, a variable name, or an expression over variables ("[...]" or plain).
//
// Numbers are recognised only by their first characters (a digit, or '.' or '-' before a digit); a
// text made only of letters, digits, ':', '_' and blanks is a variable name, read as it stands (blanks
// included); anything else is evaluated as an expression, and a failed evaluation yields 0.
// The text form reads "[name]" as the variable's text, names and texts each cut to 255 characters.
#include "vars/value_text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

#include "vars/expression.h"
#include "vars/parse.h"
#include "vars/variable_store.h"

namespace oc {
namespace {

constexpr std::size_t kIntegerTextLimit = 127;
constexpr std::size_t kFloatTextLimit = 63;
constexpr std::size_t kNameTextLimit = 255;

bool startsNumber(const char* text) {
    const auto first = static_cast<unsigned char>(text[0]);
    return CharClass::isDigit(first) ||
           ((first == '.' || first == '-') && CharClass::isDigit(static_cast<unsigned char>(text[1])));
}

// The content of "[...]" up to the first ']' (or to the end when none closes it), or the whole text;
// at most `limit` characters.
std::string takenText(const char* text, std::size_t limit) {
    const char* begin = text;
    std::size_t length = 0;
    if (*text == '[') {
        ++begin;
        const char* close = std::strchr(begin, ']');
        length = close != nullptr ? static_cast<std::size_t>(close - begin) : std::strlen(begin);
    } else {
        length = std::strlen(text);
    }
    return std::string(begin, length < limit ? length : limit);
}

bool isVariableName(const std::string& text) {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (!CharClass::isLetter(u) && !CharClass::isDigit(u) && c != ':' && c != '_' && c != ' ' && c != '\t') return false;
    }
    return true;
}

// The variable is read under the variable lock; the expression path takes the evaluator's own lock,
// and the variable lock is not held meanwhile (the evaluator reads variables itself).
template <class T, class Read>
T resolve(const char* text, std::size_t limit, T (*parse)(const char*), Read read) {
    if (text == nullptr || *text == '\0') return T{};
    if (startsNumber(text)) return parse(text);
    const std::string taken = takenText(text, limit);
    if (isVariableName(taken)) {
        VariableLock lock(taken.c_str());
        return lock.taken() ? read(variableStore(), taken.c_str()) : T{};
    }
    float result = 0.0f;
    if (!evaluateExpression(taken.c_str(), &result)) return T{};
    if constexpr (std::is_same_v<T, float>)
        return result;
    else
        return truncateToInt(result);
}

float parseNumberText(const char* text) { return parseNumber(text); }

}  // namespace

std::int32_t resolveInteger(const char* text) {
    return resolve<std::int32_t>(text, kIntegerTextLimit, parseInteger,
                                 [](Hashtable& store, const char* name) { return store.getInt(name); });
}

float resolveFloat(const char* text) {
    return resolve<float>(text, kFloatTextLimit, parseNumberText,
                          [](Hashtable& store, const char* name) { return store.getFloat(name); });
}

void resolveText(const char* text, char* out, int size) {
    if (out == nullptr || size <= 0) return;
    out[0] = '\0';
    if (text == nullptr) return;
    const std::size_t length = std::strlen(text);
    if (length >= 2 && text[0] == '[' && text[length - 1] == ']') {
        const std::string name(text + 1, std::min(length - 2, kNameTextLimit));
        VariableLock lock(name.c_str());
        if (lock.taken()) variableStore().getText(name.c_str(), out, std::min(size, static_cast<int>(kNameTextLimit) + 1));
        return;
    }
    const std::size_t n = length < static_cast<std::size_t>(size - 1) ? length : static_cast<std::size_t>(size - 1);
    std::memcpy(out, text, n);
    out[n] = '\0';
}

}  // namespace oc
