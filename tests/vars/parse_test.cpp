/*
 * Checks the parsing helpers with tables of inputs and expected results: the character-class
 * lookup, integer and float parsing from text, and float-to-int truncation.
 */
#include "vars/parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oc {
namespace {

// A byte can carry several class bits, such as a digit that also starts a number. 0xA0 counts as
// space, while 0xE9 and NUL carry none.
TEST(CharClassTest, ClassesOfRepresentativeBytes) {
    struct Case {
        unsigned char c;
        std::uint8_t bits;
    };
    const Case cases[] = {
        {' ', CharClass::Space},
        {'\t', CharClass::Space},
        {'\r', CharClass::Space},
        {0xA0, CharClass::Space},
        {'7', CharClass::Digit | CharClass::NumberStart},
        {'+', CharClass::NumberStart | CharClass::Punctuation},
        {'-', CharClass::NumberStart | CharClass::Punctuation},
        {',', CharClass::NumberStart | CharClass::Punctuation},
        {'.', CharClass::Punctuation},
        {'Q', CharClass::Upper},
        {'q', CharClass::Lower},
        {'_', CharClass::Punctuation},
        {0xE9, 0},
        {'\0', 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CharClass::of(c.c), c.bits) << "byte " << int(c.c);
}

// parseInteger skips blanks, takes one sign, stops at the first non-digit and returns 0 when no
// digit comes first. Only the first ten positions, blanks and sign included, are read.
// "-123456789012" keeps the sign plus nine digits, giving -123456789.
TEST(ParseIntegerTest, Table) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    const Case cases[] = {
        {"42", 42},
        {"  42abc", 42},
        {"-7", -7},
        {"+15", 15},
        {"1.9", 1},
        {"12345678901", 1234567890},  // digits count only below position 10
        {"   123456789", 1234567},    // the leading blanks use up positions
        {"-123456789012", -123456789},
        {"9999999999", 2147483647},  // beyond the 32-bit range: saturates
        {",5", 0},
        {".5", 0},
        {"abc", 0},
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(parseInteger(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(parseInteger(nullptr), 0);
}

// consumed includes blanks and the sign. An 'e' with no digits after it, even after a sign, is
// left unread.
TEST(ParseNumberTest, TableWithEndPositions) {
    struct Case {
        const char* text;
        float value;
        int consumed;
    };
    const Case cases[] = {
        {"2.5e2", 250.0f, 5},
        {"  -1.25x", -1.25f, 7},
        {".5", 0.5f, 2},
        {"+3", 3.0f, 2},
        {"1E-2", 0.01f, 4},
        {"7e", 7.0f, 1},   // an exponent needs digits
        {"7e+x", 7.0f, 1},
        {"abc", 0.0f, 0},
        {"1e99", std::numeric_limits<float>::infinity(), 4},
    };
    for (const Case& c : cases) {
        const char* end = nullptr;
        EXPECT_FLOAT_EQ(parseNumber(c.text, &end), c.value) << '"' << c.text << '"';
        EXPECT_EQ(end - c.text, c.consumed) << '"' << c.text << '"';
    }
    EXPECT_EQ(parseNumber(nullptr), 0.0f);
}

// Conversion drops the fraction toward zero, saturates outside the int32 range and turns NaN into
// 0.
TEST(TruncateToIntTest, TowardZeroSaturatingAndNaN) {
    EXPECT_EQ(truncateToInt(1.9f), 1);
    EXPECT_EQ(truncateToInt(-1.9f), -1);
    EXPECT_EQ(truncateToInt(3e9f), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(truncateToInt(-3e9f), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(truncateToInt(std::nanf("")), 0);
}

}  // namespace
}  // namespace oc
