/*
 * Converts a stored hashtable entry into another kind: integer, float, text, flag or truth value,
 * number lists, or an inline copy. arrayOf first turns each of the six array kinds, inline or
 * referenced, into an ArrayView (element kind, count, first element, stride). intOf, floatOf,
 * textOf, truthOf, readArray and copyEntry then read any array through that one view. Scalars are
 * read straight from the entry's value bytes with readPacked. Text output always goes through
 * writeFormatted or copyText, which clip to the buffer and end it with a NUL.
 */
#include "vars/value_conversions.h"

#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "vars/parse.h"

namespace oc {
namespace {

// Stride of an inline TextArray element, which is one pointer word; Int and Float elements use a
// stride of 4 instead.
constexpr std::uint32_t kWordSize = sizeof(std::uintptr_t);

std::uint32_t readU32(const unsigned char* p) { return readPacked<std::uint32_t>(p); }
// bit_cast reinterprets the four stored bytes as a float rather than converting their integer
// value.
float readFloat(const unsigned char* p) { return std::bit_cast<float>(readU32(p)); }

// Case-insensitive prefix test, so "online" counts as "on" and "falsehood" as "false".
bool startsWithAnyNoCase(const char* text, std::initializer_list<const char*> words) {
    for (const char* word : words)
        if (CharClass::startsWithNoCase(text, word)) return true;
    return false;
}

// snprintf that reports the characters actually written (never more than size - 1).
int writeFormatted(char* out, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));
// vsnprintf returns the length the whole output would need, so the result is clamped to what was
// really written. With size 4 and "12345" it writes "123" and returns 3, which keeps callers'
// running positions inside the buffer.
int writeFormatted(char* out, int size, const char* format, ...) {
    if (size <= 0) return 0;
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(out, static_cast<std::size_t>(size), format, args);
    va_end(args);
    if (n < 0) {
        out[0] = '\0';
        return 0;
    }
    return n < size ? n : size - 1;
}

// Needs size of at least 1. With length 10 and size 5 it copies 4 characters, adds the NUL and
// returns 4.
int copyText(const char* text, std::size_t length, char* out, int size) {
    std::size_t n = length < static_cast<std::size_t>(size - 1) ? length : static_cast<std::size_t>(size - 1);
    std::memcpy(out, text, n);
    out[n] = '\0';
    return static_cast<int>(n);
}

// The elements of any array kind, inline or referenced.
struct ArrayView {
    // Deleted marks a view that arrayOf has not filled.
    ValueKind element = ValueKind::Deleted;  // Int, Float or Text
    std::uint32_t count = 0;
    const unsigned char* values = nullptr;
    // Bytes from one element to the next: 4 for inline numbers, a pointer word for inline texts,
    // sizeof(T) for referenced blocks.
    std::uint32_t stride = 4;

    std::int32_t intAt(std::uint32_t i) const {
        const unsigned char* p = values + static_cast<std::size_t>(i) * stride;
        if (element == ValueKind::Int) return static_cast<std::int32_t>(readU32(p));
        // A Float element read as an integer truncates, and a Text element is parsed by
        // parseInteger.
        if (element == ValueKind::Float) return truncateToInt(readFloat(p));
        return parseInteger(textAt(i));
    }
    float floatAt(std::uint32_t i) const {
        const unsigned char* p = values + static_cast<std::size_t>(i) * stride;
        if (element == ValueKind::Int) return static_cast<float>(static_cast<std::int32_t>(readU32(p)));
        if (element == ValueKind::Float) return readFloat(p);
        return parseNumber(textAt(i));
    }
    const char* textAt(std::uint32_t i) const {
        const auto* text = reinterpret_cast<const char*>(readPacked<std::uintptr_t>(values + std::size_t{i} * stride));
        // A null text pointer reads as the empty text, so callers never see null.
        return text != nullptr ? text : "";
    }
    // Whether the element's stored bits are non-zero.
    bool bitsSetAt(std::uint32_t i) const {
        const unsigned char* p = values + static_cast<std::size_t>(i) * stride;
        // Compares raw bits, so a float -0.0 (only its sign bit set) counts as set while 0.0 does
        // not.
        return element == ValueKind::Text ? readPacked<std::uintptr_t>(p) != 0 : readU32(p) != 0;
    }
    // Writes element i as textOf prints a single element.
    int print(std::uint32_t i, char* out, int size) const {
        // Floats print here with "%f" (six decimals); printArray uses "%.4f" for whole arrays.
        if (element == ValueKind::Int) return writeFormatted(out, size, "%d", intAt(i));
        if (element == ValueKind::Float) return writeFormatted(out, size, "%f", static_cast<double>(floatAt(i)));
        const char* text = textAt(i);
        return copyText(text, std::strlen(text), out, size);
    }
};

template <class T>
ArrayView referencedArray(std::uintptr_t word, ValueKind element) {
    ArrayView view;
    view.element = element;
    view.stride = sizeof(T);
    // A null block address gives an empty view (count 0) of the right element kind.
    if (word == 0) return view;
    const auto* block = reinterpret_cast<const ArrayBlock<T>*>(word);
    view.count = block->count;
    // The elements start at the block's values field, so each one is read in place.
    view.values = reinterpret_cast<const unsigned char*>(block) + offsetof(ArrayBlock<T>, values);
    return view;
}

ArrayView inlineArray(const EntryView& entry, ValueKind element, std::uint32_t stride) {
    ArrayView view;
    view.element = element;
    view.stride = stride;
    // The inline value is a 4-byte count followed by the elements. A value shorter than the count
    // itself reads as an empty array.
    if (entry.valueLength < 4) return view;
    std::uint32_t count = readU32(entry.value);
    std::uint32_t room = (entry.valueLength - 4) / stride;
    // The stored count is capped by what the bytes can hold. With valueLength 14 and stride 4,
    // room is 2, so a stored count of 5 reads as 2.
    view.count = count < room ? count : room;
    view.values = entry.value + 4;
    return view;
}

// False for kinds that are no array.
bool arrayOf(const EntryView& entry, ArrayView* view) {
    // Only the six array kinds fill the view; for any other kind it is left untouched.
    switch (entry.kind) {
        case ValueKind::IntArray: *view = inlineArray(entry, ValueKind::Int, 4); return true;
        case ValueKind::FloatArray: *view = inlineArray(entry, ValueKind::Float, 4); return true;
        case ValueKind::TextArray: *view = inlineArray(entry, ValueKind::Text, kWordSize); return true;
        case ValueKind::IntArrayRef: *view = referencedArray<std::int32_t>(entry.word(), ValueKind::Int); return true;
        case ValueKind::FloatArrayRef: *view = referencedArray<float>(entry.word(), ValueKind::Float); return true;
        case ValueKind::TextArrayRef: *view = referencedArray<const char*>(entry.word(), ValueKind::Text); return true;
        default: return false;
    }
}

const char* textValue(const EntryView& entry) {
    // An entry with no value bytes reads as "" instead of pointing at its value.
    return entry.valueLength > 0 ? reinterpret_cast<const char*>(entry.value) : "";
}

std::size_t textValueLength(const EntryView& entry) {
    // The last stored byte is treated as the terminator, so the length never runs past the value.
    return entry.valueLength > 0 ? strnlen(textValue(entry), entry.valueLength - 1) : 0;
}

// Texts read as integers: numbers by parseInteger, else the switch words that mean 1.
std::int32_t textToInt(const char* text) {
    // The number test uses the first non-blank character, but parseInteger gets the whole text. So
    // " 12" reads 12, " true" reads 1, and "abc" reads 0.
    const char* p = CharClass::skipSpace(text);
    const unsigned char c = static_cast<unsigned char>(*p);
    if ((CharClass::of(c) & CharClass::NumberStart) || c == '.') return parseInteger(text);
    return startsWithAnyNoCase(p, {"on", "true", "enabled", "active"}) ? 1 : 0;
}

// A whole array as "a, b, c". Numbers: an element is begun only while position + 2 is below
// size - 16. Texts: an element is appended only when it fits whole with its separator and the NUL.
int printArray(const ArrayView& array, char* out, int size) {
    // Example for numbers with size 64: an element is begun only while position is at most 45,
    // because 46 + 2 >= 48 stops the loop.
    int position = 0;
    for (std::uint32_t i = 0; i < array.count; ++i) {
        const int separator = i > 0 ? 2 : 0;
        if (array.element == ValueKind::Text) {
            const char* text = array.textAt(i);
            const std::size_t length = std::strlen(text);
            if (position + 2 >= size ||
                static_cast<std::size_t>(position + separator) + length >= static_cast<std::size_t>(size))
                break;
        } else if (position + 2 >= size - 16) {
            break;
        }
        // The ", " goes before every element but the first, and its length was already counted in
        // the text check above.
        if (separator != 0) position += writeFormatted(out + position, size - position, ", ");
        if (array.element == ValueKind::Float)
            position += writeFormatted(out + position, size - position, "%.4f", static_cast<double>(array.floatAt(i)));
        else
            position += array.print(i, out + position, size - position);
    }
    // position never exceeds size - 1, because every write is clamped, so this NUL stays inside
    // the buffer. An empty array prints as "".
    out[position] = '\0';
    return position;
}

// Texts as lists of numbers: skip to a digit, read a number there, skip the digits, signs and points
// that follow; a sign before a number is thus skipped with the separators ("-3, 4" reads 3 and 4).
template <class T>
int readNumberList(const char* text, T* out, int max) {
    int n = 0;
    const char* p = text;
    // Stops after max values even when more numbers follow. "x=10;y=2.5" with max 1 yields only
    // 10.
    while (*p != '\0' && n < max) {
        while (*p != '\0' && !CharClass::isDigit(static_cast<unsigned char>(*p))) ++p;
        if (*p == '\0') break;
        if constexpr (std::is_same_v<T, float>)
            out[n++] = parseNumber(p);
        else
            out[n++] = parseInteger(p);
        while (CharClass::isDigit(static_cast<unsigned char>(*p)) || *p == '+' || *p == '-' || *p == '.') ++p;
    }
    return n;
}

template <class T>
T convertElement(const ArrayView& array, std::uint32_t i) {
    // Chooses floatAt or intAt when compiled, so each element is converted by the rules of its own
    // kind.
    if constexpr (std::is_same_v<T, float>)
        return array.floatAt(i);
    else
        return array.intAt(i);
}

template <class T>
int readArray(const EntryView& entry, int index, T* out, int max) {
    // Nothing is written when there is no room or no output.
    if (max < 1 || out == nullptr) return 0;
    ArrayView array;
    if (arrayOf(entry, &array)) {
        if (index >= 0) {
            // A selected element is read as a scalar of the element's kind; beyond the array, nothing.
            if (static_cast<std::uint32_t>(index) >= array.count) return 0;
            // A selected text element is read as a number list, so one index can give several
            // values, up to max.
            if (array.element == ValueKind::Text)
                return readNumberList(array.textAt(static_cast<std::uint32_t>(index)), out, max);
            out[0] = convertElement<T>(array, static_cast<std::uint32_t>(index));
            return 1;
        }
        // The whole array is copied up to max elements; the rest is dropped without notice.
        const std::uint32_t n =
            array.count < static_cast<std::uint32_t>(max) ? array.count : static_cast<std::uint32_t>(max);
        for (std::uint32_t i = 0; i < n; ++i) out[i] = convertElement<T>(array, i);
        return static_cast<int>(n);
    }
    switch (entry.kind) {
        // For these kinds arrayOf was false, so index 0 only keeps intOf and floatOf off the array
        // path; one value results.
        case ValueKind::Int:
        case ValueKind::Float:
        case ValueKind::Bool:
            if constexpr (std::is_same_v<T, float>)
                out[0] = floatOf(entry, 0);
            else
                out[0] = intOf(entry, 0);
            return 1;
        case ValueKind::Text: return readNumberList(textValue(entry), out, max);
        // Deleted and other kinds still give one value, a 0.
        default: out[0] = 0; return 1;
    }
}

// The texts of an array as an aligned list of pointers (inline pointers sit unaligned in the arena).
std::vector<const char*> textsOf(const ArrayView& array) {
    // textAt replaces each null pointer with "", so the vector holds no nulls.
    std::vector<const char*> texts(array.count);
    for (std::uint32_t i = 0; i < array.count; ++i) texts[i] = array.textAt(i);
    return texts;
}

}  // namespace

std::int32_t intOf(const EntryView& entry, int index) {
    ArrayView array;
    // For arrays an index of -1 or past the end reads 0, not the first element.
    if (arrayOf(entry, &array))
        return index >= 0 && static_cast<std::uint32_t>(index) < array.count
                   ? array.intAt(static_cast<std::uint32_t>(index))
                   : 0;
    switch (entry.kind) {
        case ValueKind::Int: return static_cast<std::int32_t>(readU32(entry.value));
        case ValueKind::Float: return truncateToInt(readFloat(entry.value));
        // Any non-zero Bool bits read as exactly 1.
        case ValueKind::Bool: return readU32(entry.value) != 0 ? 1 : 0;
        case ValueKind::Text: return textToInt(textValue(entry));
        default: return 0;
    }
}

float floatOf(const EntryView& entry, int index) {
    ArrayView array;
    // Same array rule as intOf: an index outside the array reads 0.0.
    if (arrayOf(entry, &array))
        return index >= 0 && static_cast<std::uint32_t>(index) < array.count
                   ? array.floatAt(static_cast<std::uint32_t>(index))
                   : 0.0f;
    switch (entry.kind) {
        case ValueKind::Int: return static_cast<float>(static_cast<std::int32_t>(readU32(entry.value)));
        case ValueKind::Float: return readFloat(entry.value);
        case ValueKind::Bool: return readU32(entry.value) != 0 ? 1.0f : 0.0f;
        case ValueKind::Text: return parseNumber(textValue(entry));
        default: return 0.0f;
    }
}

int textOf(const EntryView& entry, int index, char* out, int size) {
    if (out == nullptr || size <= 0) return 0;
    // The buffer holds a valid empty text before any branch, so the default case and failed writes
    // leave "".
    out[0] = '\0';
    ArrayView array;
    if (arrayOf(entry, &array)) {
        // Only an index inside the array prints one element; -1 or any index past the end prints
        // the whole list.
        if (index >= 0 && static_cast<std::uint32_t>(index) < array.count)
            return array.print(static_cast<std::uint32_t>(index), out, size);
        return printArray(array, out, size);
    }
    switch (entry.kind) {
        case ValueKind::Int: return writeFormatted(out, size, "%d", static_cast<std::int32_t>(readU32(entry.value)));
        case ValueKind::Float: return writeFormatted(out, size, "%f", static_cast<double>(readFloat(entry.value)));
        case ValueKind::Bool: return writeFormatted(out, size, "%s", readU32(entry.value) != 0 ? "true" : "false");
        case ValueKind::Text: return copyText(textValue(entry), textValueLength(entry), out, size);
        default: return 0;
    }
}

bool flagOf(const EntryView& entry) {
    switch (entry.kind) {
        case ValueKind::Deleted: return false;
        case ValueKind::Int:
        case ValueKind::Bool: return readU32(entry.value) != 0;
        // Floats truncate first, so 0.7 reads false and -1.5 reads true.
        case ValueKind::Float: return truncateToInt(readFloat(entry.value)) != 0;
        case ValueKind::Text: {
            const char* text = textValue(entry);
            // Only the exact text "0" is false among digits, so "0.0" and "00" read true. A text
            // matches the switch words by prefix only.
            return std::strcmp(text, "0") != 0 && !startsWithAnyNoCase(text, {"off", "false", "disabled", "inactive"});
        }
        case ValueKind::TableRef:
        case ValueKind::IntArrayRef:
        case ValueKind::FloatArrayRef:
        case ValueKind::TextArrayRef: return entry.word() != 0;
        // Inline arrays, Bytes and any other kind read true whatever they hold.
        default: return true;
    }
}

bool truthOf(const EntryView& entry) {
    switch (entry.kind) {
        case ValueKind::Deleted: return false;
        case ValueKind::Text:
        case ValueKind::Bytes: {
            const char* text = textValue(entry);
            return *text != '\0' && std::strcmp(text, "0") != 0;
        }
        case ValueKind::IntArrayRef:
        case ValueKind::FloatArrayRef:
        case ValueKind::TextArrayRef: {
            ArrayView array;
            arrayOf(entry, &array);
            // Referenced arrays with two or more elements are true even when every element is
            // zero; a single element counts by its bits.
            return array.count > 1 || (array.count == 1 && array.bitsSetAt(0));
        }
        case ValueKind::IntArray:
        case ValueKind::FloatArray:
        // Inline arrays are true by their stored count alone, not by their element values.
        case ValueKind::TextArray: return entry.valueLength >= 4 && readU32(entry.value) != 0;
        // Numbers and TableRef are true by a non-zero value word, so a float -0.0 counts as true.
        default: return entry.word() != 0;
    }
}

int readIntArray(const EntryView& entry, int index, std::int32_t* out, int max) {
    return readArray(entry, index, out, max);
}

int readFloatArray(const EntryView& entry, int index, float* out, int max) { return readArray(entry, index, out, max); }

bool copyEntry(const EntryView& entry, Hashtable& target) {
    ArrayView array;
    if (arrayOf(entry, &array)) {
        if (array.element == ValueKind::Text) {
            // The pointers are first gathered into their own aligned vector, which putTextArray
            // then receives with the array's count.
            const std::vector<const char*> texts = textsOf(array);
            return target.putTextArray(entry.name, texts.data(), array.count);
        }
        const ValueKind kind = array.element == ValueKind::Int ? ValueKind::IntArray : ValueKind::FloatArray;
        // Numeric elements are passed as they are laid out, 4 bytes each, and stored inline under
        // the same name.
        return target.putValue(entry.name, array.values, 0, array.count, kind);
    }
    switch (entry.kind) {
        case ValueKind::Text:
        // The length passed leaves out the last stored byte, which textValueLength also treats as
        // the terminator.
        case ValueKind::Bytes: return target.putValue(entry.name, entry.value, 0, entry.valueLength - 1, entry.kind);
        case ValueKind::Int:
        case ValueKind::Float:
        case ValueKind::Bool:
        // Scalars and TableRef travel in the value word, so a copied TableRef points at the same
        // table.
        case ValueKind::TableRef: return target.putValue(entry.name, nullptr, entry.word(), 0, entry.kind);
        // Deleted and other kinds are not copied, and the result is false.
        default: return false;
    }
}

}  // namespace oc
