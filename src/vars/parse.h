// Character classes and the decimal readers shared by the store, the parameters and the evaluator.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

constexpr std::array<std::uint8_t, 256> buildTable() {
    std::array<std::uint8_t, 256> table{};
    for (int c : {int{' '}, int{'\t'}, int{'\n'}, int{'\v'}, int{'\f'}, int{'\r'}, 0xA0}) table[c] |= Space;
    for (int c = '0'; c <= '9'; ++c) table[c] |= Digit | NumberStart;
    for (int c : {'+', '-', ','}) table[c] |= NumberStart;
    for (int c = 'A'; c <= 'Z'; ++c) table[c] |= Upper;
    for (int c = 'a'; c <= 'z'; ++c) table[c] |= Lower;
    for (int c = 0x21; c <= 0x7E; ++c)
        if ((table[c] & (Digit | Upper | Lower)) == 0) table[c] |= Punctuation;
    return table;
}
// Built at compile time, so it is ready before any static initialiser reads it.
inline constexpr std::array<std::uint8_t, 256> kTable = buildTable();

inline std::uint8_t of(unsigned char c) { return kTable[c]; }
// ASCII letters fold to upper case by toggling bit 0x20; other bytes stay as they are.
inline unsigned char toUpper(unsigned char c) { return (kTable[c] & Lower) ? c ^ 0x20 : c; }
inline bool isSpace(unsigned char c) { return of(c) & Space; }
inline bool isDigit(unsigned char c) { return of(c) & Digit; }
inline bool isLetter(unsigned char c) { return of(c) & (Upper | Lower); }
inline const char* skipSpace(const char* text) {
    while (isSpace(static_cast<unsigned char>(*text))) ++text;
    return text;
}
// Compares n bytes with ASCII letters folded.
inline bool equalNoCase(const char* a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (toUpper(static_cast<unsigned char>(a[i])) != toUpper(static_cast<unsigned char>(b[i]))) return false;
    return true;
}
inline bool startsWithNoCase(const char* text, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    return strnlen(text, n) == n && equalNoCase(text, prefix, n);
}
}  // namespace CharClass

// Skips white space, an optional sign, then digits while their position in the text is below 10.
std::int32_t parseInteger(const char* text);
// Sign, digits, fraction, exponent, in single precision. `end` (optional) receives the position after.
float parseNumber(const char* text, const char** end = nullptr);
// Truncates toward zero; NaN reads as 0 and values beyond the 32-bit range saturate.
std::int32_t truncateToInt(float value);

}  // namespace oc
