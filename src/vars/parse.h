// Character classes and the decimal readers shared by the store, the parameters and the evaluator.
#pragma once
#include <cstdint>

namespace oc {

namespace CharClass {
enum : std::uint8_t {
    Space = 1,        // space, \t \n \v \f \r and 0xA0
    Digit = 2,
    NumberStart = 4,  // digits, '+', '-', ','
    Upper = 8,
    Lower = 16,
    Punctuation = 32,
};
std::uint8_t of(unsigned char c);
inline bool isSpace(unsigned char c) { return of(c) & Space; }
inline bool isDigit(unsigned char c) { return of(c) & Digit; }
inline bool isLetter(unsigned char c) { return of(c) & (Upper | Lower); }
}  // namespace CharClass

// Skips white space, an optional sign, then digits while their position in the text is below 10.
std::int32_t parseInteger(const char* text);
// Sign, digits, fraction, exponent, in single precision. `end` (optional) receives the position after.
float parseNumber(const char* text, const char** end = nullptr);
// Truncates toward zero; NaN reads as 0 and values beyond the 32-bit range saturate.
std::int32_t truncateToInt(float value);

}  // namespace oc
