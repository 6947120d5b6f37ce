// Assigning one value text to a variable: time words, bracketed copies and expressions, texts.
//
// A bracketed name of a variable that does not exist assigns the empty text, as an absent variable
// reads.
#include "modules/statements/assign_value.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "modules/statements/time_words.h"
#include "vars/expression.h"
#include "vars/parse.h"
#include "vars/value_conversions.h"
#include "vars/variable_store.h"

namespace oc::modules {

namespace {

// The bracket content that assignValue keeps is capped at this many characters. For "[ab]" the
// close is at 2, so min(2, 65) - 1 keeps 1 character. When ']' is missing, find gives npos, so
// min(npos, 65) - 1 keeps up to 64 characters.
constexpr std::size_t kBracketContentLimit = 64;

// This is true only for non-empty content made of letters, digits, ':', '_' and spaces. So
// "NAME:2" is copied as a variable, while "A+1" or an empty "[]" goes to the expression evaluator
// instead.
bool namesVariable(const std::string& content) {
    for (char c : content) {
        const auto u = static_cast<unsigned char>(c);
        if (!CharClass::isLetter(u) && !CharClass::isDigit(u) && c != ':' && c != '_' && c != ' ') return false;
    }
    return !content.empty();
}

// The 32-bit count at the head of an array block is read through memcpy, so the block address
// needs no particular alignment.
std::uint32_t readCount(const void* at) {
    std::uint32_t count = 0;
    std::memcpy(&count, at, sizeof count);
    return count;
}

// Copies the variable `source` to `target` with its kind (arrays with all their elements); called
// under the variable lock. The values are taken out of the store before it is written.
void copyVariable(const std::string& source, const std::string& target) {
    Hashtable& store = variableStore();
    int index = -1;
    // When select reports an element index (a selector such as "NAME:2"), only that element is
    // copied, as text. Nothing is written when the index is not below the array length, which is 0
    // for entries that are not arrays.
    const EntryView entry = store.select(source.c_str(), -1, &index, true);
    if (index >= 0) {
        if (static_cast<std::uint32_t>(index) < arrayLength(entry)) publishText(target.c_str(), elementText(entry, index).c_str());
        return;
    }
    const std::uint32_t count = arrayLength(entry);
    if (isIntArray(entry.kind)) {
        std::vector<std::int32_t> values(count);
        for (std::uint32_t i = 0; i < count; ++i) values[i] = intOf(entry, static_cast<int>(i));
        publishValue(target.c_str(), values.data(), count, ValueKind::IntArray);
    } else if (isFloatArray(entry.kind)) {
        std::vector<float> values(count);
        for (std::uint32_t i = 0; i < count; ++i) values[i] = floatOf(entry, static_cast<int>(i));
        publishValue(target.c_str(), values.data(), count, ValueKind::FloatArray);
    } else if (isTextArray(entry.kind)) {
        std::vector<std::string> texts;
        for (std::uint32_t i = 0; i < count; ++i) texts.push_back(elementText(entry, static_cast<int>(i)));
        // The pointers are taken only after texts is complete, so growing the texts vector cannot
        // move the strings they point into.
        std::vector<const char*> pointers;
        for (const std::string& text : texts) pointers.push_back(text.c_str());
        publishValue(target.c_str(), pointers.data(), count, ValueKind::TextArray);
    } else if (entry.kind == ValueKind::Int || entry.kind == ValueKind::Bool) {
        const std::int32_t value = intOf(entry, -1);
        publishValue(target.c_str(), &value, 1, entry.kind);
    } else if (entry.kind == ValueKind::Float) {
        publishFloat(target.c_str(), floatOf(entry, -1));
    } else {
        publishText(target.c_str(), elementText(entry, -1).c_str());
    }
}

}  // namespace

// Inline arrays keep their count at the start of the value. Reference kinds keep the block address
// in the entry word, and a null block counts as 0 elements.
std::uint32_t arrayLength(const EntryView& entry) {
    switch (entry.kind) {
        case ValueKind::IntArray:
        case ValueKind::FloatArray:
        case ValueKind::TextArray: return readCount(entry.value);
        case ValueKind::IntArrayRef:
        case ValueKind::FloatArrayRef:
        case ValueKind::TextArrayRef: {
            const void* block = reinterpret_cast<const void*>(entry.word());
            return block != nullptr ? readCount(block) : 0;
        }
        default: return 0;
    }
}

bool isIntArray(ValueKind kind) { return kind == ValueKind::IntArray || kind == ValueKind::IntArrayRef; }
bool isFloatArray(ValueKind kind) { return kind == ValueKind::FloatArray || kind == ValueKind::FloatArrayRef; }
bool isTextArray(ValueKind kind) { return kind == ValueKind::TextArray || kind == ValueKind::TextArrayRef; }

// Numbers are formatted into 256 characters. For example, float 3.14159 gives " 3.14", because
// %5.2f pads to width 5. Texts go through a 65536-byte buffer and are returned up to its first
// zero byte.
std::string elementText(const EntryView& entry, int index) {
    char text[256];
    if (isIntArray(entry.kind)) {
        std::snprintf(text, sizeof text, "%d", intOf(entry, index));
    } else if (isFloatArray(entry.kind)) {
        std::snprintf(text, sizeof text, "%5.2f", static_cast<double>(floatOf(entry, index)));
    } else {
        std::vector<char> buffer(65536);
        textOf(entry, index, buffer.data(), static_cast<int>(buffer.size()));
        return buffer.data();
    }
    return text;
}

void assignValue(const std::string& variable, const std::string& value) {
    // When the lock cannot be taken, nothing is assigned and the caller is not told.
    VariableLock lock("assignValue");
    if (!lock.taken()) return;
    const char* name = variable.c_str();
    // Time words are tried before the bracket rules, so "[Now]" is never read as a variable name
    // or an expression.
    if (std::optional<std::string> time = timeWordText(value.c_str())) {
        publishText(name, time->c_str());
        return;
    }
    if (!value.empty() && value[0] == '[') {
        const std::size_t close = value.find(']');
        const std::string content = value.substr(1, std::min(close, kBracketContentLimit + 1) - 1);
        if (namesVariable(content)) {
            copyVariable(content, variable);
        } else {
            float result = 0.0f;
            // The result starts at 0.0, and whatever evaluateExpression leaves there is written as
            // a float.
            evaluateExpression(content.c_str(), &result);
            publishFloat(name, result);
        }
        return;
    }
    // Any other value, the empty text included, is stored unchanged as text.
    publishText(name, value.c_str());
}

}  // namespace oc::modules
