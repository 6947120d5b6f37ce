// Resolution of value texts: a number, a variable name, or an expression (bracketed or plain).
#pragma once
#include <cstdint>

namespace oc {

// Integer form: numbers by parseInteger, names by getInt (with element selector), expressions
// evaluated and truncated toward zero; content of "[...]" taken up to 127 characters.
std::int32_t resolveInteger(const char* text);
// Float form: parseNumber, getFloat, expressions; content up to 63 characters.
float resolveFloat(const char* text);
// Text form: "[name]" yields the variable's text (at most 255 characters); other texts unchanged.
// Writes at most size - 1 characters and a NUL.
void resolveText(const char* text, char* out, int size);

}  // namespace oc
