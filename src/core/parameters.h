// Parameter texts and generic parameter descriptors.
//
// Module parameters are stored as text. This header holds the rules that turn such texts into
// flags, colours, font sizes and string lists, the colour index and font size tables, the
// generic descriptor that binds a parameter to a variable, and the process-wide sticky values.
// The readers that take a parameter name are members of ModuleCore (core/module_core.h).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vars/hashtable.h"

namespace oc {

// A colour as modules draw it, with whether the text named a colour at all.
struct Color {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool valid = false;
    bool operator==(const Color&) const = default;
};

constexpr int kMaxListEntries = 64;       // entries of a string list
constexpr int kListEntrySize = 64;        // bytes of one entry: up to 63 characters and a NUL
constexpr int kValueAreaSize = 256;       // a descriptor's value and variable areas
constexpr int kScopedNameLength = 64;     // "module:parameter", up to 63 characters and a NUL
constexpr int kMaxParameterNameLength = 1024;  // longer names (and paths) are refused
constexpr int kDefaultFontSize = 2;       // "Normal (10pt)"
constexpr int kFontSizeCount = 7;
constexpr int kColorIndexCount = 12;

// ---- Parameter texts --------------------------------------------------------------------------

// "true", "on", "enabled", "active" (any case, surrounding blanks ignored) read as true; other
// words as false; a text that starts with a non-letter is read as an integer, true when >= 1.
bool parseBoolean(const char* text);
const char* booleanText(bool value);  // "TRUE" or "FALSE", as booleans are stored
std::string floatText(float value);   // "%5.10f", as floats are stored ("0.0000000000")

// Splits at `separator` into at most 64 entries of at most 63 characters each; text after the
// 64th entry is ignored. With separator '\n' a "\r\n" line end counts as one. An empty text yields
// one empty entry; a null text none.
std::vector<std::string> splitStringList(const char* text, char separator);
std::string joinStringList(const std::vector<std::string>& entries, char separator);

// Colour texts: "#RRGGBB", a colour word contained in the text ("Dark Gray", "my gray"), three
// numbers red, green, blue ("10,20,30", also with ':' or blanks), one number (an index of the
// colour table, or above 11 a packed 0xRRGGBB), or "[name]" (the variable's text read again by
// these rules; when it has none, the bracketed text evaluated as a number). Anything else: black,
// not valid. A "[name]" text is recognised first, so a variable named for example RED_LEVEL is
// read as a variable and not as the word "red".
Color parseColor(const char* text);
// The colour of an index of the table (1 black ... 11 dark gray); 0 and unknown indexes: black, not valid.
Color colorOfIndex(int index);
// The name shown for an index ("red" for 6); the empty text for 0 and unknown indexes.
const char* colorIndexName(int index);
// The index (1 ... 11) whose colour equals `color`, or 0 when none does.
int colorIndexOf(const Color& color);
// The text a colour is stored as: its index name when the table has it, else "#RRGGBB";
// the empty text for a colour that is not valid.
std::string colorText(const Color& color);

// Font sizes 0 ... 6: "Tiny (6pt)" ... "Ginormous (48pt)". A word of the table contained in the
// text, an index below 7, one of the point sizes 8, 10, 12, 24, 36, 48, or "[name]" (the
// variable's value by the same rules, an empty or zero value giving 2); anything else gives 2.
int parseFontSize(const char* text);
const char* fontSizeLabel(int index);  // the empty text outside 0 ... 6
int fontSizePoints(int index);         // 0 outside 0 ... 6

// Integer from a double, truncated toward zero and saturated at the 32-bit limits; NaN gives 0.
std::int32_t saturatingInt(double value);

// ---- Parameter descriptors --------------------------------------------------------------------

// How a descriptor's value area becomes an integer.
namespace DescriptorValue {
enum : std::int32_t {
    Integer = 0,  // clamped to the range
    Float = 1,    // truncated toward zero, then clamped
    Text = 2,     // evaluated as a value text (number, variable, expression), then clamped
    Flag = 3,     // 1 when the first byte is not 0
};
}

// One generic parameter: its value, how it is stored in the parameter table (its kind, 1 ... 36)
// and its binding to a variable. Registered by a module constructor (ModuleCore::addDescriptor).
struct ParameterDescriptor {
    unsigned char value[kValueAreaSize] = {};  // an int32, a float or a text of up to 255 characters
    // -1: the next refresh writes the bound output even when its value did not change (a new or
    // reset binding); 0 once written.
    std::int32_t cachedIndex = -1;
    bool changed = false;
    std::int32_t lastValue = 0;   // integer value last written to the bound variable
    float lastFloat = 0.0f;       // float value last written (kind 34)
    std::int32_t kind = 0;
    std::int32_t valueType = DescriptorValue::Integer;
    std::string name;
    std::int32_t controlIds[2] = {};  // for a host's dialog; the library does not use them
    bool enabled = false;
    char variable[kValueAreaSize] = {};
    bool isInput = false;
    bool state = false;
    std::int32_t bit = 0;             // counted from 1; below 1 the whole value is the state
    std::int32_t components[3] = {};  // low byte, middle byte, bits 16 and up (kind 20)
    std::int32_t linked = -1;         // descriptor whose value, when on, makes this one sticky; -1 none
    std::int32_t maximum = 0, minimum = 0;
    float maximumFloat = 0.0f, minimumFloat = 0.0f;
    char* entries[kMaxListEntries] = {};  // kind 31: slots of `listBlock`
    std::int32_t entryCount = 0;
    std::unique_ptr<char[]> listBlock;    // kind 31: 64 slots of 64 bytes

    std::int32_t intValue() const;
    float floatValue() const;
    const char* text() const;  // the value area as text
    void setInt(std::int32_t v);
    void setFloat(float v);
    void setText(const char* text);  // cut to 255 characters; null: empty
    void setVariable(const char* text);
    // Sets the integer range (the float range follows at initialize for the kinds that use it).
    void setRange(std::int32_t low, std::int32_t high);

    // The value as an integer, by value type; clamped to the range when maximum > minimum
    // (a descriptor without a range is not clamped).
    std::int32_t integer() const;
    // Stores `text` into the value area as the value type reads it.
    void setFromText(const char* text);
    // The value as it is written into the parameter table: "%d", "%5.10f", the text, "TRUE"/"FALSE".
    std::string valueText() const;

    bool hasValidKind() const { return kind >= 1 && kind <= 36; }
    // Points the 64 entries at their slots of a newly allocated block (once).
    void allocateList();
    void setList(const std::vector<std::string>& list);
    std::vector<std::string> list() const;
};

// Values kept across modules: for descriptors of kinds 5, 11 and 17 whose linked descriptor is
// on, keyed "module name:parameter name". Lives as long as the process.
Hashtable& stickyValues();

}  // namespace oc
