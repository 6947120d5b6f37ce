// What a stored value means when it is read as another kind, and the inline copy of an entry.
//
// Integers read as they are, floats truncate toward zero, texts by parseInteger or parseNumber (a
// text that starts no number reads as 1 when it begins with "on", "true", "enabled" or "active");
// an array reads as the element `index` selects, 0 outside it. A Bool reads as 0/1 and false/true
// in every conversion. Other kinds read as 0 or the empty text.
#pragma once
#include <cstdint>

#include "vars/hashtable.h"

namespace oc {

// `index` selects an array element; -1 selects none.
std::int32_t intOf(const EntryView& entry, int index);
float floatOf(const EntryView& entry, int index);
// Numbers "%d" and "%f", booleans "true"/"false", texts copied. A whole array (index outside it) is
// printed as "a, b, c": integers, floats "%.4f" (each begun only while 16 bytes stay free) or texts
// (each only when it fits whole). Writes at most size - 1 characters and a NUL; returns the length.
int textOf(const EntryView& entry, int index, char* out, int size);
// The switch reading: false for nothing, 0, and texts "0" or beginning with "off", "false",
// "disabled" or "inactive"; references count when their pointer is set; other kinds are true.
bool flagOf(const EntryView& entry);
// The condition reading: texts and bytes when neither empty nor "0", reference arrays by their
// count (a single element by its bits), inline arrays when not empty, numbers by their bits.
bool truthOf(const EntryView& entry);
// The array read of the exported interface: every element converted (or the selected one), a
// number as one value, a text as a list of numbers; at most `max` values. Returns how many.
int readIntArray(const EntryView& entry, int index, std::int32_t* out, int max);
int readFloatArray(const EntryView& entry, int index, float* out, int max);

// Stores a copy of the entry in `target` under the same name: reference arrays become inline arrays
// holding their current values (texts copied into the entry); TableRef entries share their table.
// The entry may come from `target` itself. Needed so that published reference arrays can outlive
// their module as copies (detachReferences in variable_store.h).
bool copyEntry(const EntryView& entry, Hashtable& target);

}  // namespace oc
