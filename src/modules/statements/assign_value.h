// Assigning a value text to a variable, and reading array variables, shared by the statement and
// variable modules.
#pragma once
#include <cstdint>
#include <string>

#include "vars/hashtable.h"

namespace oc::modules {

// Under the variable lock: a time word ("[Now]", "[5 min ago]", ...) assigns its time as text; a
// bracketed variable name copies that variable with its kind, or with an element selector
// ("[NAME:2]") the element as text (nothing when the index is outside the array); other bracketed
// content is evaluated as an expression and assigned as a float; any other text is assigned as text.
void assignValue(const std::string& variable, const std::string& value);

// Elements of an array entry (inline or by reference); 0 for entries that are not arrays.
std::uint32_t arrayLength(const EntryView& entry);
bool isIntArray(ValueKind kind);
bool isFloatArray(ValueKind kind);
bool isTextArray(ValueKind kind);
// An element as text: integers "%d", floats "%5.2f", texts unchanged; index -1 reads a single value.
std::string elementText(const EntryView& entry, int index);

}  // namespace oc::modules
