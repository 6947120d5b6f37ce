#include "vars/parse.h"

#include <limits>

namespace oc {
namespace {

// The largest exponent worth scaling by: 10^99 is already beyond every float.
constexpr int kExponentCap = 99;

}  // namespace

// Digits count only while their position in the text (leading blanks and sign included) is below 10;
// a value beyond the 32-bit range saturates instead of wrapping.
std::int32_t parseInteger(const char* text) {
    if (text == nullptr) return 0;
    const char* start = text;
    const char* p = CharClass::skipSpace(text);
    if ((CharClass::of(static_cast<unsigned char>(*p)) & CharClass::NumberStart) == 0) return 0;
    bool negative = false;
    if (*p == '-' || *p == '+') {
        negative = *p == '-';
        ++p;
    }
    std::int64_t value = 0;
    while (p - start < 10 && CharClass::isDigit(static_cast<unsigned char>(*p))) {
        value = value * 10 + (*p - '0');
        ++p;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// Single precision throughout. An 'e' belongs to the number only when digits follow it (after an
// optional sign), so that "2e" reads as 2 and ends before the 'e'. A text that does not start a
// number yields 0 with `end` at the text's start.
float parseNumber(const char* text, const char** end) {
    if (end != nullptr) *end = text;
    if (text == nullptr) return 0.0f;
    const char* p = CharClass::skipSpace(text);
    const unsigned char first = static_cast<unsigned char>(*p);
    if ((CharClass::of(first) & CharClass::NumberStart) == 0 && first != '.') return 0.0f;
    bool negative = false;
    if (*p == '-' || *p == '+') {
        negative = *p == '-';
        ++p;
    }
    float value = 0.0f;
    while (CharClass::isDigit(static_cast<unsigned char>(*p))) value = value * 10.0f + static_cast<float>(*p++ - '0');
    if (*p == '.') {
        ++p;
        float scale = 0.1f;
        while (CharClass::isDigit(static_cast<unsigned char>(*p))) {
            value += static_cast<float>(*p++ - '0') * scale;
            scale *= 0.1f;
        }
    }
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        bool negativeExponent = false;
        if (*q == '-' || *q == '+') negativeExponent = *q++ == '-';
        if (CharClass::isDigit(static_cast<unsigned char>(*q))) {
            int exponent = 0;
            while (CharClass::isDigit(static_cast<unsigned char>(*q))) {
                if (exponent < kExponentCap) exponent = exponent * 10 + (*q - '0');
                ++q;
            }
            float power = 1.0f;
            for (int i = 0; i < exponent && i < kExponentCap; ++i) power *= 10.0f;
            value = negativeExponent ? value / power : value * power;
            p = q;
        }
    }
    if (end != nullptr) *end = p;
    return negative ? -value : value;
}

std::int32_t truncateToInt(float value) {
    if (value != value) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (value < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace oc
