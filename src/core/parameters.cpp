// The rules that turn parameter texts into flags, string lists, colours and font sizes.
#include "core/parameters.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "core/option_tables.h"
#include "vars/parse.h"
#include "vars/value_text.h"

namespace oc {
namespace {

// "[name]" texts may name a variable whose text is again "[name]"; this bounds the chain.
constexpr int kMaxIndirection = 8;

using CharClass::skipSpace;

// Compares exactly `length` characters of `a` with all of `b`, so `a` may go on past them:
// ("onward", 2, "on") matches, while ("onward", 6, "on") fails on the length test.
bool equalsIgnoringCase(const char* a, std::size_t length, const char* b) {
    return std::strlen(b) == length && CharClass::equalNoCase(a, b, length);
}

// Tries each start position that still leaves enough text for the word, so "Dark Gray" finds
// "gray" at offset 5, and "reddish" contains "red".
bool containsIgnoringCase(const char* text, const char* word) {
    const std::size_t length = std::strlen(word);
    for (std::size_t remaining = std::strlen(text); remaining >= length; --remaining, ++text) {
        if (equalsIgnoringCase(text, length, word)) return true;
    }
    return false;
}

bool isDigit(char c) { return CharClass::isDigit(static_cast<unsigned char>(c)); }

// A digit, or '.' or '-' followed by a digit: the text is read as a number.
bool startsLikeNumber(const char* text) {
    if (isDigit(text[0])) return true;
    return (text[0] == '.' || text[0] == '-') && isDigit(text[1]);
}

// The variable text behind "[name]"; false when there is none (an absent or empty variable, or
// a bracketed text that is no plain name), in which case the caller evaluates it as a number.
bool bracketedVariableText(const char* text, std::string& out) {
    // An empty result and a result equal to the input are both refused; the second keeps the
    // caller from reading the same "[name]" text again at the next depth.
    char buffer[kValueAreaSize];
    resolveText(text, buffer, sizeof buffer);
    if (buffer[0] == '\0' || std::strcmp(buffer, text) == 0) return false;
    out = buffer;
    return true;
}

}  // namespace

// The limits are compared as doubles before the cast because converting a double outside the int32
// range is undefined behaviour. 3.9 gives 3, -3.9 gives -3 and 1e10 gives 2147483647.
std::int32_t saturatingInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

// ---- Booleans ---------------------------------------------------------------------------------

bool parseBoolean(const char* text) {
    if (text == nullptr) return false;
    text = skipSpace(text);
    // A leading non-letter switches to integer reading, so "2" is true and "0" is false.
    if (!CharClass::isLetter(static_cast<unsigned char>(*text))) return parseInteger(text) >= 1;
    // Trailing blanks are dropped by shortening the compared length, since a word must match all
    // the rest of the text: " On " is true, "onward" is false.
    std::size_t length = std::strlen(text);
    while (length > 0 && CharClass::isSpace(static_cast<unsigned char>(text[length - 1]))) --length;
    for (const char* word : {"true", "on", "enabled", "active"}) {
        if (equalsIgnoringCase(text, length, word)) return true;
    }
    return false;  // "false", "off", "disabled", "inactive" and any other word
}

const char* booleanText(bool value) { return value ? "TRUE" : "FALSE"; }

std::string floatText(float value) {
    char text[64];  // the largest float prints 39 digits, a point and ten decimals
    std::snprintf(text, sizeof text, "%5.10f", static_cast<double>(value));
    return text;
}

// ---- String lists -----------------------------------------------------------------------------

std::vector<std::string> splitStringList(const char* text, char separator) {
    std::vector<std::string> entries;
    if (text == nullptr) return entries;
    const char* start = text;
    // The count check stops after the 64th entry, which is how the rest of the text is dropped. A
    // trailing separator leaves a last empty entry, so "a,b," gives "a", "b" and "".
    while (static_cast<int>(entries.size()) < kMaxListEntries) {
        const char* end = std::strchr(start, separator);
        std::size_t length = end != nullptr ? static_cast<std::size_t>(end - start) : std::strlen(start);
        if (separator == '\n' && length > 0 && start[length - 1] == '\r') --length;
        entries.emplace_back(start, std::min<std::size_t>(length, kListEntrySize - 1));
        if (end == nullptr) break;
        start = end + 1;
    }
    return entries;
}

std::string joinStringList(const std::vector<std::string>& entries, char separator) {
    std::string text;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) text += separator;
        text += entries[i];
    }
    return text;
}

// ---- Colours ----------------------------------------------------------------------------------

namespace {

// The order in which colour words are searched: the gray shades before plain "gray".
constexpr std::array<int, 11> kColorWordOrder = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 9};

// Red comes from bits 16-23, green from 8-15 and blue from 0-7; the byte casts drop any higher
// bits. 0x123456 gives 0x12, 0x34, 0x56.
Color packedColor(std::uint32_t packed) {
    return Color{static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 8),
                 static_cast<std::uint8_t>(packed), true};
}

// A single number: an index of the table, or above 11 a packed 0xRRGGBB (low 24 bits).
Color colorOfNumber(long long number) {
    // Negative numbers and 0 give an invalid colour, and 1 ... 11 give table entries. From 12 up
    // only the low 24 bits count, so 12 is (0, 0, 12) and 0xFF0000 is pure red.
    if (number < 0) return Color{};
    if (number < kColorIndexCount) return colorOfIndex(static_cast<int>(number));
    return packedColor(static_cast<std::uint32_t>(number & 0xFFFFFF));
}

std::uint8_t clampByte(long long v) { return static_cast<std::uint8_t>(std::clamp<long long>(v, 0, 255)); }

// Integers separated by ',', ':' or blanks; false when anything else appears.
bool readNumberList(const char* text, std::vector<long long>& numbers) {
    // The min pins a long digit run at the cap so it cannot overflow, and a sign counts only when
    // a digit follows it. "10, 20:30" gives 10, 20 and 30; "10,x" fails.
    constexpr long long kCap = 1LL << 40;  // far above any colour value, far below overflow
    const char* p = text;
    while (*p != '\0') {
        if (*p == ',' || *p == ':' || CharClass::isSpace(static_cast<unsigned char>(*p))) {
            ++p;
            continue;
        }
        bool negative = false;
        if ((*p == '-' || *p == '+') && isDigit(p[1])) negative = *p++ == '-';
        if (!isDigit(*p)) return false;
        long long value = 0;
        for (; isDigit(*p); ++p) value = std::min(value * 10 + (*p - '0'), kCap);
        numbers.push_back(negative ? -value : value);
    }
    return true;
}

// Stops at the first non-hex character and does not widen short forms: "#FFF" packs 0x000FFF,
// which gives red 0, green 0x0F and blue 0xFF.
Color colorOfHex(const char* digits) {
    std::uint32_t packed = 0;
    for (int i = 0; i < 6 && std::isxdigit(static_cast<unsigned char>(digits[i])); ++i) {
        const char c = static_cast<char>(CharClass::toUpper(static_cast<unsigned char>(digits[i])));
        packed = packed * 16 + static_cast<std::uint32_t>(isDigit(c) ? c - '0' : c - 'A' + 10);
    }
    return packedColor(packed);
}

Color parseColorAt(const char* text, int depth) {
    if (text == nullptr) return Color{};
    text = skipSpace(text);
    if (text[0] == '[') {
        std::string variableText;
        // Past eight levels, or when there is no variable text, the bracketed text is evaluated as
        // an integer and read as an index or a packed colour.
        if (depth < kMaxIndirection && bracketedVariableText(text, variableText)) {
            return parseColorAt(variableText.c_str(), depth + 1);
        }
        return colorOfNumber(resolveInteger(text));
    }
    if (text[0] == '#' && std::isxdigit(static_cast<unsigned char>(text[1]))) return colorOfHex(text + 1);
    // The order puts "light gray" and "dark gray" before "gray", so "Light Gray" gives 10 and not
    // 9. Otherwise the first word in the order wins: "bluegreen" gives blue.
    for (int index : kColorWordOrder) {
        if (containsIgnoringCase(text, kColorIndexTable[index].name)) return colorOfIndex(index);
    }
    std::vector<long long> numbers;
    if (!readNumberList(text, numbers)) return Color{};
    // Exactly three numbers are read as components and exactly one as a colour number; none, two,
    // or four and more give an invalid colour.
    if (numbers.size() == 3) return Color{clampByte(numbers[0]), clampByte(numbers[1]), clampByte(numbers[2]), true};
    if (numbers.size() == 1) return colorOfNumber(numbers[0]);
    return Color{};
}

}  // namespace

Color parseColor(const char* text) { return parseColorAt(text, 0); }

Color colorOfIndex(int index) {
    if (index < 1 || index >= kColorIndexCount) return Color{};
    const ColorIndexEntry& e = kColorIndexTable[index];
    return Color{e.red, e.green, e.blue, true};
}

const char* colorIndexName(int index) {
    if (index < 0 || index >= kColorIndexCount) return "";
    return kColorIndexTable[index].name;
}

int colorIndexOf(const Color& color) {
    // A valid black gives 1. An invalid colour matches no entry because the valid flag takes part
    // in the comparison.
    for (int index = 1; index < kColorIndexCount; ++index) {
        if (colorOfIndex(index) == color) return index;
    }
    return 0;
}

std::string colorText(const Color& color) {
    if (!color.valid) return "";
    const int index = colorIndexOf(color);
    if (index != 0) return colorIndexName(index);
    // Eight bytes hold '#', six hex digits and the NUL. A colour outside the table, such as 255,
    // 128, 0, becomes "#FF8000", which parseColor reads back by its '#' rule.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", color.red, color.green, color.blue);
    return text;
}

// ---- Font sizes -------------------------------------------------------------------------------

namespace {

int fontSizeOfNumber(int number) {
    // 0 ... 6 are taken as indexes first, so the loop starts at 1 and 6 means Ginormous, not
    // Tiny's 6pt. 24 gives 4; 7 and negative numbers give 2.
    if (number >= 0 && number < kFontSizeCount) return number;
    for (int index = 1; index < kFontSizeCount; ++index) {
        if (kFontSizeTable[index].points == number) return index;
    }
    return kDefaultFontSize;
}

int parseFontSizeAt(const char* text, int depth) {
    if (text == nullptr) return kDefaultFontSize;
    text = skipSpace(text);
    if (text[0] == '[') {
        std::string value;
        const bool hasText = depth < kMaxIndirection && bracketedVariableText(text, value);
        if (!hasText) {
            const std::int32_t number = resolveInteger(text);
            return number == 0 ? kDefaultFontSize : fontSizeOfNumber(number);
        }
        const char* v = skipSpace(value.c_str());
        // A variable holding zero gives the default, whereas a literal "0" text reaches
        // fontSizeOfNumber below and gives index 0 (Tiny).
        if (startsLikeNumber(v) && parseNumber(v) == 0.0f) return kDefaultFontSize;
        return parseFontSizeAt(v, depth + 1);
    }
    // The number is truncated first, so "10.7" becomes 10 and finds Normal by its points, which is
    // index 2.
    if (startsLikeNumber(text)) return fontSizeOfNumber(saturatingInt(parseNumber(text)));
    for (int index = 0; index < kFontSizeCount; ++index) {
        if (containsIgnoringCase(text, kFontSizeTable[index].word)) return index;
    }
    return kDefaultFontSize;
}

}  // namespace

int parseFontSize(const char* text) { return parseFontSizeAt(text, 0); }

const char* fontSizeLabel(int index) {
    return (index >= 0 && index < kFontSizeCount) ? kFontSizeTable[index].label : "";
}

int fontSizePoints(int index) { return (index >= 0 && index < kFontSizeCount) ? kFontSizeTable[index].points : 0; }

}  // namespace oc
