// Entry layout in the arena (entries packed back to back, no alignment, so every field is read and
// written through memcpy):
//
//   offset  0  u32  kind word: byte 0 the ValueKind, byte 1 flags (bit 0: a qualifier leads the key)
//   offset  4  u32  slot of the index that points at the entry; all ones once deleted
//   offset  8  u32  full hash of the key
//   offset 12  u32  key length: qualifier (4 bytes, when present) + name + NUL
//   offset 16  u32  value length
//   offset 20       value, then key
//
// Numbers (Int, Float, Bool) take 4 bytes; TableRef and the *ArrayRef kinds a pointer-sized word.
// An inline TextArray holds a count, pointer-sized pointers and then the strings; the pointers point
// into the entry itself and are moved whenever the entry or the arena moves.
//
// Offset 0 of the arena is never an entry, so 0 marks an empty index slot. The index is kept at most
// half full; deletion closes gaps by backward shifting, so there are no tombstones in the index.
#include "vars/hashtable.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include "platform/memory.h"
#include "platform/report.h"
#include "vars/parse.h"

namespace oc {
namespace {

constexpr std::uint32_t kHeaderSize = 20;
constexpr std::uint32_t kOffsetSlot = 4;
constexpr std::uint32_t kOffsetHash = 8;
constexpr std::uint32_t kOffsetKeyLength = 12;
constexpr std::uint32_t kOffsetValueLength = 16;
constexpr std::uint8_t kFlagQualifier = 1;
constexpr std::uint32_t kDeadSlot = 0xFFFFFFFFu;
constexpr std::uint32_t kWordSize = sizeof(std::uintptr_t);
constexpr std::uint32_t kLongKey = 1024;
// Arena and index sizes stay well inside the 32-bit offsets.
constexpr std::uint64_t kMaxArena = 0x7FFFFFFFu;
constexpr std::uint32_t kMaxIndex = 0x10000000u;
constexpr std::uint32_t kShrunkIndex = 1024;
constexpr std::uint32_t kShrunkArena = 1048576;

std::uint32_t readU32(const unsigned char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void writeU32(unsigned char* p, std::uint32_t v) { std::memcpy(p, &v, sizeof v); }
std::uintptr_t readWord(const unsigned char* p) {
    std::uintptr_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void writeWord(unsigned char* p, std::uintptr_t v) { std::memcpy(p, &v, sizeof v); }

bool equalNoCase(const char* a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (CharClass::toUpper(static_cast<unsigned char>(a[i])) != CharClass::toUpper(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

bool startsWithNoCase(const char* text, const char* prefix) {
    std::size_t n = std::strlen(prefix);
    return std::strlen(text) >= n && equalNoCase(text, prefix, n);
}

bool startsWithAnyNoCase(const char* text, std::initializer_list<const char*> words) {
    for (const char* word : words)
        if (startsWithNoCase(text, word)) return true;
    return false;
}

const char* skipSpace(const char* text) {
    while (CharClass::isSpace(static_cast<unsigned char>(*text))) ++text;
    return text;
}

bool isPointerKind(ValueKind kind) {
    return kind == ValueKind::TableRef || kind == ValueKind::IntArrayRef || kind == ValueKind::FloatArrayRef ||
           kind == ValueKind::TextArrayRef;
}
bool isNumberKind(ValueKind kind) {
    return kind == ValueKind::Int || kind == ValueKind::Float || kind == ValueKind::Bool;
}
// Kinds whose value is one word (number or pointer) rather than inline data.
bool isWordKind(ValueKind kind) { return isPointerKind(kind) || isNumberKind(kind); }

float bitsToFloat(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
std::uint32_t floatToBits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// snprintf that reports the characters actually written (never more than size - 1).
int writeFormatted(char* out, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));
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

int copyText(const char* text, std::size_t length, char* out, int size) {
    std::size_t n = length < static_cast<std::size_t>(size - 1) ? length : static_cast<std::size_t>(size - 1);
    std::memcpy(out, text, n);
    out[n] = '\0';
    return static_cast<int>(n);
}

// The elements of any array kind, inline or referenced.
struct ArrayView {
    ValueKind element = ValueKind::Deleted;  // Int, Float or Text
    std::uint32_t count = 0;
    const unsigned char* values = nullptr;
    std::uint32_t stride = 4;

    std::int32_t intAt(std::uint32_t i) const {
        const unsigned char* p = values + static_cast<std::size_t>(i) * stride;
        if (element == ValueKind::Int) return static_cast<std::int32_t>(readU32(p));
        if (element == ValueKind::Float) return truncateToInt(bitsToFloat(readU32(p)));
        return parseInteger(textAt(i));
    }
    float floatAt(std::uint32_t i) const {
        const unsigned char* p = values + static_cast<std::size_t>(i) * stride;
        if (element == ValueKind::Int) return static_cast<float>(static_cast<std::int32_t>(readU32(p)));
        if (element == ValueKind::Float) return bitsToFloat(readU32(p));
        return parseNumber(textAt(i));
    }
    const char* textAt(std::uint32_t i) const {
        const char* text = reinterpret_cast<const char*>(readWord(values + static_cast<std::size_t>(i) * stride));
        return text != nullptr ? text : "";
    }
    // Whether the element's stored bits are non-zero.
    bool bitsSetAt(std::uint32_t i) const {
        const unsigned char* p = values + static_cast<std::size_t>(i) * stride;
        return element == ValueKind::Text ? readWord(p) != 0 : readU32(p) != 0;
    }
    // Writes element i as getText prints a single element.
    int print(std::uint32_t i, char* out, int size) const {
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
    if (word == 0) return view;
    const auto* block = reinterpret_cast<const ArrayBlock<T>*>(word);
    view.count = block->count;
    view.values = reinterpret_cast<const unsigned char*>(block) + offsetof(ArrayBlock<T>, values);
    return view;
}

ArrayView inlineArray(const EntryView& entry, ValueKind element, std::uint32_t stride) {
    ArrayView view;
    view.element = element;
    view.stride = stride;
    if (entry.valueLength < 4) return view;
    std::uint32_t count = readU32(entry.value);
    std::uint32_t room = (entry.valueLength - 4) / stride;
    view.count = count < room ? count : room;
    view.values = entry.value + 4;
    return view;
}

// False for kinds that are no array.
bool arrayOf(const EntryView& entry, ArrayView* view) {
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
    return entry.valueLength > 0 ? reinterpret_cast<const char*>(entry.value) : "";
}

std::size_t textValueLength(const EntryView& entry) {
    return entry.valueLength > 0 ? strnlen(textValue(entry), entry.valueLength - 1) : 0;
}

// Texts read as integers: numbers by parseInteger, else the switch words that mean 1.
std::int32_t textToInt(const char* text) {
    const char* p = skipSpace(text);
    const unsigned char c = static_cast<unsigned char>(*p);
    if ((CharClass::of(c) & CharClass::NumberStart) || c == '.') return parseInteger(text);
    return startsWithAnyNoCase(p, {"on", "true", "enabled", "active"}) ? 1 : 0;
}

}  // namespace

// ---- The value a put writes ----------------------------------------------------------------------

struct Hashtable::NewValue {
    ValueKind kind = ValueKind::Deleted;
    std::uint32_t length = 0;       // bytes of the value part
    const void* data = nullptr;     // Text/Bytes: length - 1 bytes; Int/FloatArray: `count` values;
                                    // TextArray: `count` text pointers
    std::uintptr_t word = 0;        // numbers and pointers
    std::uint32_t count = 0;        // arrays

    // Bytes this value reads at `data` (what must be saved when `data` points into the arena).
    std::size_t sourceBytes() const {
        if (kind == ValueKind::Text || kind == ValueKind::Bytes) return length - 1;
        if (kind == ValueKind::IntArray || kind == ValueKind::FloatArray) return std::size_t{count} * 4;
        return 0;
    }
    // Reserve slack: a few bytes beyond the entry, more for texts and arrays.
    std::uint32_t slack() const { return isWordKind(kind) ? 4 : 9; }

    void writeTo(unsigned char* dest) const {
        switch (kind) {
            case ValueKind::Int:
            case ValueKind::Float:
            case ValueKind::Bool: writeU32(dest, static_cast<std::uint32_t>(word)); break;
            case ValueKind::TableRef:
            case ValueKind::IntArrayRef:
            case ValueKind::FloatArrayRef:
            case ValueKind::TextArrayRef: writeWord(dest, word); break;
            case ValueKind::Text:
            case ValueKind::Bytes:
                if (data != nullptr)
                    std::memcpy(dest, data, length - 1);
                else
                    std::memset(dest, 0, length - 1);
                dest[length - 1] = 0;
                break;
            case ValueKind::IntArray:
            case ValueKind::FloatArray:
                writeU32(dest, count);
                if (count > 0) std::memcpy(dest + 4, data, std::size_t{count} * 4);
                break;
            case ValueKind::TextArray: {
                writeU32(dest, count);
                const auto* texts = static_cast<const char* const*>(data);
                unsigned char* strings = dest + 4 + std::size_t{count} * kWordSize;
                for (std::uint32_t i = 0; i < count; ++i) {
                    const char* text = texts[i] != nullptr ? texts[i] : "";
                    std::size_t n = std::strlen(text) + 1;
                    std::memcpy(strings, text, n);
                    writeWord(dest + 4 + std::size_t{i} * kWordSize, reinterpret_cast<std::uintptr_t>(strings));
                    strings += n;
                }
                break;
            }
            default: break;
        }
    }
};

// ---- Entry fields --------------------------------------------------------------------------------

bool EntryView::holdsWord() const { return isWordKind(kind); }

std::uintptr_t EntryView::word() const {
    if (value == nullptr) return 0;
    if (valueLength >= kWordSize) return readWord(value);
    if (valueLength >= 4) return readU32(value);
    return 0;
}

namespace {

struct EntryFields {
    const unsigned char* base;
    ValueKind kind() const { return static_cast<ValueKind>(base[0]); }
    bool hasQualifier() const { return (base[1] & kFlagQualifier) != 0; }
    std::uint32_t slot() const { return readU32(base + kOffsetSlot); }
    std::uint32_t hash() const { return readU32(base + kOffsetHash); }
    std::uint32_t keyLength() const { return readU32(base + kOffsetKeyLength); }
    std::uint32_t valueLength() const { return readU32(base + kOffsetValueLength); }
    std::uint32_t size() const { return kHeaderSize + valueLength() + keyLength(); }
    const unsigned char* value() const { return base + kHeaderSize; }
    const unsigned char* keyPart() const { return value() + valueLength(); }
    std::uint32_t qualifier() const { return hasQualifier() ? readU32(keyPart()) : 0; }
    const char* name() const { return reinterpret_cast<const char*>(keyPart() + (hasQualifier() ? 4 : 0)); }
    std::uint32_t nameLength() const { return keyLength() - 1 - (hasQualifier() ? 4 : 0); }
};

// Moves the text pointers of an inline TextArray that lie in [from, to) by `delta` (wrapping).
void shiftTextPointers(unsigned char* entry, std::uintptr_t from, std::uintptr_t to, std::uintptr_t delta) {
    EntryFields fields{entry};
    if (fields.kind() != ValueKind::TextArray || fields.valueLength() < 4) return;
    unsigned char* value = entry + kHeaderSize;
    std::uint32_t count = readU32(value);
    for (std::uint32_t i = 0; i < count; ++i) {
        unsigned char* slot = value + 4 + std::size_t{i} * kWordSize;
        std::uintptr_t pointer = readWord(slot);
        if (pointer >= from && pointer < to) writeWord(slot, pointer + delta);
    }
}

}  // namespace

// ---- Construction, references --------------------------------------------------------------------

Hashtable::~Hashtable() {
    // Leaves the empty state behind: the process-wide store may still be read by late destructors.
    freeStorage();
}

void Hashtable::freeStorage() {
    releaseAll();
    checkedFree(index_);
    checkedFree(arena_);
    index_ = nullptr;
    arena_ = nullptr;
    capacity_ = count_ = arenaCapacity_ = 0;
    arenaUsed_ = 1;
}

void Hashtable::releaseReference(Hashtable* table) {
    if (table == nullptr) return;
    if (table->referenceCount_ > 0) --table->referenceCount_;
    if (table->referenceCount_ == 0) delete table;
}

void Hashtable::releaseAll() {
    for (std::uint32_t s = 0; s < capacity_; ++s) {
        if (index_[s] == 0) continue;
        EntryFields fields{arena_ + index_[s]};
        if (fields.kind() == ValueKind::TableRef)
            releaseReference(reinterpret_cast<Hashtable*>(readWord(fields.value())));
    }
}

bool Hashtable::inArena(const void* pointer) const {
    auto p = reinterpret_cast<std::uintptr_t>(pointer);
    auto base = reinterpret_cast<std::uintptr_t>(arena_);
    return arena_ != nullptr && p >= base && p < base + arenaCapacity_;
}

// ---- Hash and lookup -----------------------------------------------------------------------------

std::uint32_t Hashtable::hash(const char* key, std::uint32_t length, std::uint32_t qualifier, bool fold) {
    std::uint32_t h = 0;
    for (std::uint32_t i = 0; i < length; ++i) {
        unsigned char byte = static_cast<unsigned char>(key[i]);
        if (fold) byte = CharClass::toUpper(byte);
        // The byte counts as a signed 8-bit number, sign-extended to 32 bits.
        auto c = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(byte)));
        h = (h * 257u + c) ^ (c << 16);
    }
    if (qualifier != 0) h = (h * 257u + qualifier) ^ (qualifier << 16);
    return h;
}

int Hashtable::find(const char* key, std::uint32_t length, std::uint32_t qualifier) {
    found_ = false;
    if (length > kLongKey) logMessage("Warning - very large key length %.*s", static_cast<int>(length), key);
    if (key == nullptr || (length == 0 && *key == '\0') || capacity_ == 0) {
        cursor_ = 0;
        return -1;
    }
    const std::size_t keyLength = length != 0 ? length : std::strlen(key);
    if (keyLength > kLongKey) logMessage("Warning - large key length %.*s", static_cast<int>(keyLength), key);
    const std::uint32_t h = hash(key, static_cast<std::uint32_t>(keyLength), qualifier, !caseSensitiveHash_);
    lastHash_ = h;
    std::uint32_t s = (h + 1) % capacity_;
    while (index_[s] != 0) {
        EntryFields fields{arena_ + index_[s]};
        if (fields.hash() == h && fields.qualifier() == qualifier && fields.nameLength() == keyLength &&
            equalNoCase(fields.name(), key, keyLength)) {
            found_ = true;
            cursor_ = s;
            return static_cast<int>(s);
        }
        s = (s + 1) % capacity_;
    }
    cursor_ = s;
    return -1;
}

EntryView Hashtable::entryAt(int slot) const {
    EntryView view;
    if (slot < 0 || static_cast<std::uint32_t>(slot) >= capacity_ || index_[slot] == 0) return view;
    EntryFields fields{arena_ + index_[slot]};
    view.kind = fields.kind();
    view.name = fields.name();
    view.qualifier = fields.qualifier();
    view.value = fields.value();
    view.valueLength = fields.valueLength();
    return view;
}

EntryView Hashtable::select(const char* name, int defaultIndex, int* index, bool selectorNeedsDigit) {
    *index = defaultIndex;
    if (name == nullptr || *name == '\0') return {};
    int slot = find(name);
    if (slot >= 0) return entryAt(slot);
    const char* colon = std::strchr(name, ':');
    if (colon == nullptr || colon == name) return {};
    if (selectorNeedsDigit && !CharClass::isDigit(static_cast<unsigned char>(colon[1]))) return {};
    slot = find(name, static_cast<std::uint32_t>(colon - name));
    if (slot < 0) return {};
    *index = parseInteger(colon + 1);
    return entryAt(slot);
}

// ---- Insertion -----------------------------------------------------------------------------------

bool Hashtable::putInt(const char* key, std::int32_t value, ValueKind kind) {
    if (!isNumberKind(kind)) return false;
    NewValue v;
    v.kind = kind;
    v.length = 4;
    v.word = static_cast<std::uint32_t>(value);
    return store(key, 0, v);
}

bool Hashtable::putFloat(const char* key, float value) {
    return putInt(key, static_cast<std::int32_t>(floatToBits(value)), ValueKind::Float);
}

bool Hashtable::putText(const char* key, const char* text) {
    return putValue(key, 0, text != nullptr ? text : "", 0, 0, ValueKind::Text);
}

bool Hashtable::putValue(const char* key, std::uint32_t qualifier, const void* data, std::uintptr_t word,
                         std::uint32_t length, ValueKind kind) {
    NewValue v;
    v.kind = kind;
    switch (kind) {
        case ValueKind::Int:
        case ValueKind::Float:
        case ValueKind::Bool:
            v.length = 4;
            v.word = static_cast<std::uint32_t>(word);
            break;
        case ValueKind::TableRef:
        case ValueKind::IntArrayRef:
        case ValueKind::FloatArrayRef:
        case ValueKind::TextArrayRef:
            v.length = kWordSize;
            v.word = word;
            break;
        case ValueKind::Text:
        case ValueKind::Bytes: {
            std::size_t n = length != 0 ? length : (data != nullptr ? std::strlen(static_cast<const char*>(data)) : 0);
            if (n >= kMaxArena) return false;
            v.length = static_cast<std::uint32_t>(n) + 1;
            v.data = data;
            break;
        }
        case ValueKind::IntArray:
        case ValueKind::FloatArray:
            if ((data == nullptr && length > 0) || length >= kMaxArena / 4) return false;
            v.length = 4 + length * 4;
            v.data = data;
            v.count = length;
            break;
        case ValueKind::TextArray:
            return storeTextArray(key, qualifier, static_cast<const char* const*>(data), length);
        default: return false;
    }
    return store(key, qualifier, v);
}

bool Hashtable::putIntArray(const char* key, const std::int32_t* values, std::uint32_t count) {
    return putValue(key, 0, values, 0, count, ValueKind::IntArray);
}

bool Hashtable::putFloatArray(const char* key, const float* values, std::uint32_t count) {
    return putValue(key, 0, values, 0, count, ValueKind::FloatArray);
}

bool Hashtable::putTextArray(const char* key, const char* const* values, std::uint32_t count) {
    return storeTextArray(key, 0, values, count);
}

bool Hashtable::putReference(const char* key, const void* pointer, ValueKind kind) {
    if (!isPointerKind(kind)) return false;
    return putValue(key, 0, nullptr, reinterpret_cast<std::uintptr_t>(pointer), 0, kind);
}

bool Hashtable::storeTextArray(const char* key, std::uint32_t qualifier, const char* const* values, std::uint32_t count) {
    if (values == nullptr && count > 0) return false;
    // Texts that live in this arena could move while the entry is reserved: store copies instead.
    bool fromArena = inArena(values);
    std::uint64_t length = 4 + std::uint64_t{count} * kWordSize;
    for (std::uint32_t i = 0; i < count; ++i) {
        const char* text = values[i] != nullptr ? values[i] : "";
        fromArena = fromArena || inArena(text);
        length += std::strlen(text) + 1;
    }
    if (length >= kMaxArena) return false;
    if (fromArena) {
        std::vector<std::string> copies;
        copies.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) copies.emplace_back(values[i] != nullptr ? values[i] : "");
        std::vector<const char*> pointers;
        pointers.reserve(count);
        for (const std::string& text : copies) pointers.push_back(text.c_str());
        return storeTextArray(key, qualifier, pointers.data(), count);
    }
    NewValue v;
    v.kind = ValueKind::TextArray;
    v.length = static_cast<std::uint32_t>(length);
    v.data = values;
    v.count = count;
    return store(key, qualifier, v);
}

// The one insertion path: raise the count (growing the index at half load), look the key up, then
// overwrite in place when the value fits the old one's place, else mark the old entry deleted, keep
// its slot and append the new entry.
bool Hashtable::store(const char* key, std::uint32_t qualifier, const NewValue& value) {
    if (key == nullptr || *key == '\0') return false;
    // Key or data inside this arena would move with compaction or growth: work on copies.
    std::string keyCopy;
    if (inArena(key)) {
        keyCopy = key;
        key = keyCopy.c_str();
    }
    NewValue v = value;
    std::vector<unsigned char> dataCopy;
    if (v.data != nullptr && inArena(v.data) && v.kind != ValueKind::TextArray) {
        const auto* bytes = static_cast<const unsigned char*>(v.data);
        dataCopy.assign(bytes, bytes + v.sourceBytes());
        v.data = dataCopy.data();
    }
    // The target table's count goes up when the pointer is stored; taken back if the put fails.
    Hashtable* target = v.kind == ValueKind::TableRef ? reinterpret_cast<Hashtable*>(v.word) : nullptr;
    if (target != nullptr) target->addReference();

    ++count_;
    if (count_ >= capacity_ / 2 && !growIndex()) {
        --count_;
        if (target != nullptr) --target->referenceCount_;
        logMessage("Hashtable was locked on replace put on %s!", key);
        return false;
    }
    const int slot = find(key, 0, qualifier);
    if (slot >= 0) {
        --count_;
        if (overwriteInPlace(index_[slot], v)) return true;
        markDeleted(index_[slot]);
        index_[slot] = 0;  // refilled by the append; the dead entry must not be read meanwhile
    }
    const std::uint64_t keyLength = std::strlen(key) + 1 + (qualifier != 0 ? 4 : 0);
    const std::uint64_t entrySize = kHeaderSize + std::uint64_t{v.length} + keyLength;
    if (!reserve(entrySize + v.slack())) {
        if (slot >= 0) vacateSlot(static_cast<std::uint32_t>(slot));
        --count_;
        if (target != nullptr) --target->referenceCount_;
        logMessage("Hashtable was locked on replace put on %s!", key);
        return false;
    }
    appendEntry(key, static_cast<std::uint32_t>(keyLength), qualifier, v);
    return true;
}

// Numbers and pointers replace a word of the same size in place; integer and float arrays replace a
// value of exactly their length in place. The entry is retyped; a replaced TableRef is released.
bool Hashtable::overwriteInPlace(std::uint32_t offset, const NewValue& value) {
    unsigned char* entry = arena_ + offset;
    EntryFields fields{entry};
    const ValueKind oldKind = fields.kind();
    const bool sameLength = fields.valueLength() == value.length;
    const bool fits = (isWordKind(value.kind) && isWordKind(oldKind) && sameLength) ||
                      ((value.kind == ValueKind::IntArray || value.kind == ValueKind::FloatArray) && sameLength);
    if (!fits) return false;
    Hashtable* released = oldKind == ValueKind::TableRef ? reinterpret_cast<Hashtable*>(readWord(fields.value())) : nullptr;
    entry[0] = static_cast<unsigned char>(value.kind);
    value.writeTo(entry + kHeaderSize);
    releaseReference(released);
    return true;
}

void Hashtable::appendEntry(const char* key, std::uint32_t keyLength, std::uint32_t qualifier, const NewValue& value) {
    const std::uint32_t offset = arenaUsed_;
    unsigned char* entry = arena_ + offset;
    writeU32(entry, 0);
    entry[0] = static_cast<unsigned char>(value.kind);
    entry[1] = qualifier != 0 ? kFlagQualifier : 0;
    writeU32(entry + kOffsetSlot, cursor_);
    writeU32(entry + kOffsetHash, lastHash_);
    writeU32(entry + kOffsetKeyLength, keyLength);
    writeU32(entry + kOffsetValueLength, value.length);
    value.writeTo(entry + kHeaderSize);
    unsigned char* keyPart = entry + kHeaderSize + value.length;
    if (qualifier != 0) {
        writeU32(keyPart, qualifier);
        keyPart += 4;
    }
    std::memcpy(keyPart, key, keyLength - (qualifier != 0 ? 4 : 0));
    arenaUsed_ += kHeaderSize + value.length + keyLength;
    index_[cursor_] = offset;
}

// Capacities run 4, 12, 28, 60, 124, ...; live entries are re-inserted in old slot order.
bool Hashtable::growIndex() {
    std::uint32_t newCapacity = capacity_;
    do {
        newCapacity = (newCapacity & ~1u) * 2 + 4;
    } while (newCapacity <= count_);
    if (newCapacity > kMaxIndex) return false;
    auto* fresh = static_cast<std::uint32_t*>(checkedAlloc(std::size_t{newCapacity} * sizeof(std::uint32_t)));
    if (fresh == nullptr) return false;
    std::memset(fresh, 0, std::size_t{newCapacity} * sizeof(std::uint32_t));

    // An iteration in progress carries over as marks on the entries it already yielded.
    const bool finished = iterationSlot_ >= capacity_;
    std::vector<std::uint8_t> marks;
    for (std::uint32_t s = 0; s < capacity_; ++s) {
        const std::uint32_t offset = index_[s];
        if (offset == 0) continue;
        unsigned char* entry = arena_ + offset;
        std::uint32_t p = (readU32(entry + kOffsetHash) + 1) % newCapacity;
        while (fresh[p] != 0) p = (p + 1) % newCapacity;
        fresh[p] = offset;
        writeU32(entry + kOffsetSlot, p);
        const bool yielded = visited(s) || (s < skipMarks_.size() && skipMarks_[s] != 0);
        if (!finished && yielded) {
            if (marks.empty()) marks.resize(newCapacity, 0);
            marks[p] = 1;
        }
    }
    checkedFree(index_);
    index_ = fresh;
    capacity_ = newCapacity;
    skipMarks_ = std::move(marks);
    iterationSlot_ = finished ? std::int64_t{newCapacity} : -1;
    return true;
}

// ---- Arena ---------------------------------------------------------------------------------------

bool Hashtable::reserve(std::uint64_t bytes) {
    if (arenaUsed_ + bytes < arenaCapacity_) return true;
    if (fragmented_) compact();
    if (arenaUsed_ + 2 * bytes < arenaCapacity_) return true;
    if (locked_) return false;
    return growArena(bytes);
}

// Drops dead entries and moves the live ones down, keeping their order; index slots and inline text
// pointers follow their entries.
void Hashtable::compact() {
    std::uint32_t write = 1;
    for (std::uint32_t read = 1; read < arenaUsed_;) {
        EntryFields fields{arena_ + read};
        const std::uint32_t size = fields.size();
        const std::uint32_t slot = fields.slot();
        if (slot != kDeadSlot && slot < capacity_) {
            if (write != read) {
                std::memmove(arena_ + write, arena_ + read, size);
                index_[slot] = write;
                const auto from = reinterpret_cast<std::uintptr_t>(arena_ + read);
                shiftTextPointers(arena_ + write, from, from + size, reinterpret_cast<std::uintptr_t>(arena_ + write) - from);
            }
            write += size;
        }
        read += size;
    }
    arenaUsed_ = write;
    fragmented_ = false;
}

// The new capacity is 2 x (capacity + bytes); the block moves through the checked allocator.
bool Hashtable::growArena(std::uint64_t bytes) {
    const std::uint64_t newCapacity = 2 * (std::uint64_t{arenaCapacity_} + bytes);
    if (newCapacity > kMaxArena) return false;
    const auto oldBase = reinterpret_cast<std::uintptr_t>(arena_);
    void* grown = checkedRealloc(arena_, static_cast<std::size_t>(newCapacity));
    if (grown == nullptr) return false;
    arena_ = static_cast<unsigned char*>(grown);
    if (oldBase == 0) arena_[0] = 0;
    const auto newBase = reinterpret_cast<std::uintptr_t>(arena_);
    if (oldBase != 0 && newBase != oldBase) relocateTextArrays(oldBase, oldBase + arenaCapacity_, newBase - oldBase);
    arenaCapacity_ = static_cast<std::uint32_t>(newCapacity);
    return true;
}

void Hashtable::relocateTextArrays(std::uintptr_t from, std::uintptr_t to, std::uintptr_t delta) {
    for (std::uint32_t s = 0; s < capacity_; ++s)
        if (index_[s] != 0) shiftTextPointers(arena_ + index_[s], from, to, delta);
}

// ---- Deletion ------------------------------------------------------------------------------------

void Hashtable::markDeleted(std::uint32_t offset) {
    unsigned char* entry = arena_ + offset;
    if (static_cast<ValueKind>(entry[0]) == ValueKind::TableRef)
        releaseReference(reinterpret_cast<Hashtable*>(readWord(entry + kHeaderSize)));
    entry[0] = static_cast<unsigned char>(ValueKind::Deleted);
    writeU32(entry + kOffsetSlot, kDeadSlot);
    fragmented_ = true;
}

// Empties a slot and closes the gap in its probe run: each following entry whose home lies
// cyclically at or before the hole moves back into it.
void Hashtable::vacateSlot(std::uint32_t slot) {
    std::uint32_t hole = slot;
    takeSkipMark(hole);
    const auto distance = [this](std::uint32_t from, std::uint32_t to) { return (to + capacity_ - from) % capacity_; };
    for (std::uint32_t j = (hole + 1) % capacity_; index_[j] != 0; j = (j + 1) % capacity_) {
        const std::uint32_t offset = index_[j];
        unsigned char* entry = arena_ + offset;
        const std::uint32_t home = (readU32(entry + kOffsetHash) + 1) % capacity_;
        if (distance(home, hole) < distance(home, j)) {
            index_[hole] = offset;
            writeU32(entry + kOffsetSlot, hole);
            noteIterationMove(j, hole);
            hole = j;
        }
    }
    index_[hole] = 0;
}

int Hashtable::remove(const char* key) {
    const int slot = find(key);
    return removeAt(slot) ? slot : -1;
}

bool Hashtable::removeAt(int slot) {
    if (slot < 0 || static_cast<std::uint32_t>(slot) >= capacity_ || index_[slot] == 0) return false;
    markDeleted(index_[slot]);
    --count_;
    vacateSlot(static_cast<std::uint32_t>(slot));
    return true;
}

// A deletion can move a later entry back into the slot just examined, so that slot is examined again.
int Hashtable::removePrefix(const char* prefix) {
    if (prefix == nullptr || *prefix == '\0') return 0;
    int removed = 0;
    for (std::uint32_t s = 0; s < capacity_;) {
        const std::uint32_t offset = index_[s];
        if (offset != 0 && startsWithNoCase(EntryFields{arena_ + offset}.name(), prefix)) {
            markDeleted(offset);
            --count_;
            vacateSlot(s);
            ++removed;
        } else {
            ++s;
        }
    }
    return removed;
}

std::int32_t Hashtable::increment(const char* key) {
    const int slot = find(key);
    if (slot < 0) return putInt(key, 1) ? 1 : 0;
    unsigned char* entry = arena_ + index_[slot];
    const auto kind = static_cast<ValueKind>(entry[0]);
    if (kind != ValueKind::Int) return isWordKind(kind) ? static_cast<std::int32_t>(readU32(entry + kHeaderSize)) : 0;
    const std::uint32_t value = readU32(entry + kHeaderSize) + 1;  // wraps like the 32-bit word it is
    writeU32(entry + kHeaderSize, value);
    return static_cast<std::int32_t>(value);
}

void Hashtable::clear(bool shrink) {
    releaseAll();
    if (shrink && capacity_ > kShrunkIndex) {
        checkedFree(index_);
        index_ = static_cast<std::uint32_t*>(checkedAlloc(kShrunkIndex * sizeof(std::uint32_t)));
        capacity_ = index_ != nullptr ? kShrunkIndex : 0;
    }
    if (index_ != nullptr) std::memset(index_, 0, std::size_t{capacity_} * sizeof(std::uint32_t));
    if (shrink && arenaCapacity_ > kShrunkArena) {
        void* shrunk = checkedRealloc(arena_, kShrunkArena);
        if (shrunk != nullptr) {
            arena_ = static_cast<unsigned char*>(shrunk);
            arenaCapacity_ = kShrunkArena;
        }
    }
    count_ = 0;
    arenaUsed_ = 1;
    cursor_ = 0;
    fragmented_ = false;
    found_ = false;
    resetIteration();
}

// ---- Iteration -----------------------------------------------------------------------------------

void Hashtable::resetIteration() {
    iterationSlot_ = -1;
    skipMarks_.clear();
}

const char* Hashtable::next() {
    while (++iterationSlot_ < capacity_) {
        const auto s = static_cast<std::uint32_t>(iterationSlot_);
        if (index_[s] != 0 && !takeSkipMark(s)) return EntryFields{arena_ + index_[s]}.name();
    }
    return nullptr;
}

int Hashtable::nextSlot(int slot) const {
    for (std::int64_t s = std::int64_t{slot} + 1; s < capacity_; ++s)
        if (s >= 0 && index_[s] != 0) return static_cast<int>(s);
    return -1;
}

bool Hashtable::visited(std::uint32_t slot) const { return std::int64_t{slot} <= iterationSlot_; }

bool Hashtable::takeSkipMark(std::uint32_t slot) {
    if (slot >= skipMarks_.size() || skipMarks_[slot] == 0) return false;
    skipMarks_[slot] = 0;
    return true;
}

void Hashtable::setSkipMark(std::uint32_t slot) {
    if (skipMarks_.size() < capacity_) skipMarks_.resize(capacity_, 0);
    skipMarks_[slot] = 1;
}

// Keeps an iteration exact while deletion moves an entry from one slot to another: an entry already
// yielded that lands ahead of the iteration is marked to be passed over; an entry not yet yielded
// that lands behind it rewinds the iteration to its new slot, marking the entries walked again.
void Hashtable::noteIterationMove(std::uint32_t from, std::uint32_t to) {
    if (iterationSlot_ >= capacity_ || (iterationSlot_ < 0 && skipMarks_.empty())) return;
    const bool yielded = takeSkipMark(from) || visited(from);
    if (yielded) {
        if (!visited(to)) setSkipMark(to);
    } else if (visited(to)) {
        for (std::int64_t s = std::int64_t{to} + 1; s <= iterationSlot_; ++s)
            if (index_[s] != 0) setSkipMark(static_cast<std::uint32_t>(s));
        iterationSlot_ = std::int64_t{to} - 1;
    }
}

// ---- Conversions ---------------------------------------------------------------------------------

std::int32_t Hashtable::intOf(const EntryView& entry, int index) {
    ArrayView array;
    if (arrayOf(entry, &array))
        return index >= 0 && static_cast<std::uint32_t>(index) < array.count ? array.intAt(static_cast<std::uint32_t>(index)) : 0;
    switch (entry.kind) {
        case ValueKind::Int: return static_cast<std::int32_t>(readU32(entry.value));
        case ValueKind::Float: return truncateToInt(bitsToFloat(readU32(entry.value)));
        case ValueKind::Bool: return readU32(entry.value) != 0 ? 1 : 0;
        case ValueKind::Text: return textToInt(textValue(entry));
        default: return 0;
    }
}

float Hashtable::floatOf(const EntryView& entry, int index) {
    ArrayView array;
    if (arrayOf(entry, &array))
        return index >= 0 && static_cast<std::uint32_t>(index) < array.count ? array.floatAt(static_cast<std::uint32_t>(index)) : 0.0f;
    switch (entry.kind) {
        case ValueKind::Int: return static_cast<float>(static_cast<std::int32_t>(readU32(entry.value)));
        case ValueKind::Float: return bitsToFloat(readU32(entry.value));
        case ValueKind::Bool: return readU32(entry.value) != 0 ? 1.0f : 0.0f;
        case ValueKind::Text: return parseNumber(textValue(entry));
        default: return 0.0f;
    }
}

namespace {

// A whole array as "a, b, c". Numbers: an element is begun only while position + 2 is below
// size - 16. Texts: an element is appended only when it fits whole with its separator and the NUL.
int printArray(const ArrayView& array, char* out, int size) {
    int position = 0;
    for (std::uint32_t i = 0; i < array.count; ++i) {
        const int separator = i > 0 ? 2 : 0;
        if (array.element == ValueKind::Text) {
            const char* text = array.textAt(i);
            const std::size_t length = std::strlen(text);
            if (position + 2 >= size || static_cast<std::size_t>(position + separator) + length >= static_cast<std::size_t>(size))
                break;
        } else if (position + 2 >= size - 16) {
            break;
        }
        if (separator != 0) position += writeFormatted(out + position, size - position, ", ");
        if (array.element == ValueKind::Float)
            position += writeFormatted(out + position, size - position, "%.4f", static_cast<double>(array.floatAt(i)));
        else
            position += array.print(i, out + position, size - position);
    }
    out[position] = '\0';
    return position;
}

}  // namespace

int Hashtable::textOf(const EntryView& entry, int index, char* out, int size) {
    if (out == nullptr || size <= 0) return 0;
    out[0] = '\0';
    ArrayView array;
    if (arrayOf(entry, &array)) {
        if (index >= 0 && static_cast<std::uint32_t>(index) < array.count)
            return array.print(static_cast<std::uint32_t>(index), out, size);
        return printArray(array, out, size);
    }
    switch (entry.kind) {
        case ValueKind::Int: return writeFormatted(out, size, "%d", static_cast<std::int32_t>(readU32(entry.value)));
        case ValueKind::Float: return writeFormatted(out, size, "%f", static_cast<double>(bitsToFloat(readU32(entry.value))));
        case ValueKind::Bool: return writeFormatted(out, size, "%s", readU32(entry.value) != 0 ? "true" : "false");
        case ValueKind::Text: return copyText(textValue(entry), textValueLength(entry), out, size);
        default: return 0;
    }
}

bool Hashtable::flagOf(const EntryView& entry) {
    switch (entry.kind) {
        case ValueKind::Deleted: return false;
        case ValueKind::Int:
        case ValueKind::Bool: return readU32(entry.value) != 0;
        case ValueKind::Float: return truncateToInt(bitsToFloat(readU32(entry.value))) != 0;
        case ValueKind::Text: {
            const char* text = textValue(entry);
            return std::strcmp(text, "0") != 0 && !startsWithAnyNoCase(text, {"off", "false", "disabled", "inactive"});
        }
        case ValueKind::TableRef:
        case ValueKind::IntArrayRef:
        case ValueKind::FloatArrayRef:
        case ValueKind::TextArrayRef: return entry.word() != 0;
        default: return true;
    }
}

bool Hashtable::truthOf(const EntryView& entry) {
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
            return array.count > 1 || (array.count == 1 && array.bitsSetAt(0));
        }
        case ValueKind::IntArray:
        case ValueKind::FloatArray:
        case ValueKind::TextArray: return entry.valueLength >= 4 && readU32(entry.value) != 0;
        default: return entry.word() != 0;
    }
}

std::int32_t Hashtable::getInt(const char* name, int defaultIndex) {
    int index = defaultIndex;
    EntryView entry = select(name, defaultIndex, &index);
    return intOf(entry, index);
}

float Hashtable::getFloat(const char* name, int defaultIndex) {
    int index = defaultIndex;
    EntryView entry = select(name, defaultIndex, &index);
    return floatOf(entry, index);
}

int Hashtable::getText(const char* name, char* out, int size, int defaultIndex) {
    int index = defaultIndex;
    EntryView entry = select(name, defaultIndex, &index);
    return textOf(entry, index, out, size);
}

// Switch and condition readings take the whole name; an element selector has no meaning for them.
bool Hashtable::getFlag(const char* name) { return flagOf(name != nullptr ? lookup(name) : EntryView{}); }

bool Hashtable::isTrue(const char* name) { return truthOf(name != nullptr ? lookup(name) : EntryView{}); }

namespace {

// Texts as lists of numbers: skip to a digit, read a number there, skip the digits, signs and points
// that follow; a sign before a number is thus skipped with the separators ("-3, 4" reads 3 and 4).
template <class T>
int readNumberList(const char* text, T* out, int max) {
    int n = 0;
    const char* p = text;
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
    if constexpr (std::is_same_v<T, float>)
        return array.floatAt(i);
    else
        return array.intAt(i);
}

template <class T>
int readArray(const EntryView& entry, int index, T* out, int max) {
    if (max < 1 || out == nullptr) return 0;
    ArrayView array;
    if (arrayOf(entry, &array)) {
        if (index >= 0) {
            // A selected element is read as a scalar of the element's kind; beyond the array, nothing.
            if (static_cast<std::uint32_t>(index) >= array.count) return 0;
            if (array.element == ValueKind::Text) return readNumberList(array.textAt(static_cast<std::uint32_t>(index)), out, max);
            out[0] = convertElement<T>(array, static_cast<std::uint32_t>(index));
            return 1;
        }
        const std::uint32_t n = array.count < static_cast<std::uint32_t>(max) ? array.count : static_cast<std::uint32_t>(max);
        for (std::uint32_t i = 0; i < n; ++i) out[i] = convertElement<T>(array, i);
        return static_cast<int>(n);
    }
    switch (entry.kind) {
        case ValueKind::Int:
        case ValueKind::Float:
        case ValueKind::Bool:
            if constexpr (std::is_same_v<T, float>)
                out[0] = Hashtable::floatOf(entry, 0);
            else
                out[0] = Hashtable::intOf(entry, 0);
            return 1;
        case ValueKind::Text: return readNumberList(textValue(entry), out, max);
        default: out[0] = 0; return 1;
    }
}

}  // namespace

int Hashtable::getIntArray(const char* name, std::int32_t* out, int max) {
    int index = -1;
    const EntryView entry = select(name, -1, &index, true);
    return entry.kind == ValueKind::Deleted ? -1 : readArray(entry, index, out, max);
}

int Hashtable::getFloatArray(const char* name, float* out, int max) {
    int index = -1;
    const EntryView entry = select(name, -1, &index, true);
    return entry.kind == ValueKind::Deleted ? -1 : readArray(entry, index, out, max);
}

// ---- Copies --------------------------------------------------------------------------------------

namespace {

// The texts of an array as an aligned list of pointers (inline pointers sit unaligned in the arena).
std::vector<const char*> textsOf(const ArrayView& array) {
    std::vector<const char*> texts(array.count);
    for (std::uint32_t i = 0; i < array.count; ++i) texts[i] = array.textAt(i);
    return texts;
}

}  // namespace

bool Hashtable::copyInto(Hashtable& target, const char* name, const char* prefix) {
    const int slot = find(name);
    return slot >= 0 && copyEntry(entryAt(slot), target, prefix);
}

bool Hashtable::copyEntry(const EntryView& entry, Hashtable& target, const char* prefix) {
    std::string newName = entry.name;
    if (prefix != nullptr && *prefix != '\0' && !startsWithNoCase(entry.name, prefix)) newName = prefix + newName;

    ArrayView array;
    if (arrayOf(entry, &array)) {
        // Referenced arrays become inline copies.
        if (array.element == ValueKind::Text) {
            std::vector<const char*> texts = textsOf(array);
            return target.storeTextArray(newName.c_str(), entry.qualifier, texts.data(), array.count);
        }
        NewValue v;
        v.kind = array.element == ValueKind::Int ? ValueKind::IntArray : ValueKind::FloatArray;
        v.length = 4 + array.count * 4;
        v.data = array.values;
        v.count = array.count;
        return target.store(newName.c_str(), entry.qualifier, v);
    }
    switch (entry.kind) {
        case ValueKind::Text:
        case ValueKind::Bytes:
            return target.putValue(newName.c_str(), entry.qualifier, entry.value, 0, entry.valueLength - 1, entry.kind);
        case ValueKind::Int:
        case ValueKind::Float:
        case ValueKind::Bool:
        case ValueKind::TableRef:
            return target.putValue(newName.c_str(), entry.qualifier, nullptr, entry.word(), 0, entry.kind);
        default: return false;
    }
}

int Hashtable::copyAllInto(Hashtable& target, const char* prefix) {
    if (&target == this) {
        // Copying into itself walks a snapshot, so the new entries are not copied again.
        Hashtable source;
        source.snapshot(*this);
        return source.copyAllInto(target, prefix);
    }
    int copied = 0;
    for (int slot = nextSlot(-1); slot >= 0; slot = nextSlot(slot)) {
        if (copyEntry(entryAt(slot), target, prefix)) ++copied;
    }
    return copied;
}

void Hashtable::snapshot(const Hashtable& source) {
    if (&source == this) return;
    freeStorage();
    cursor_ = 0;
    fragmented_ = found_ = false;
    resetIteration();
    caseSensitiveHash_ = source.caseSensitiveHash_;
    if (source.capacity_ == 0 || source.arena_ == nullptr) return;

    auto* index = static_cast<std::uint32_t*>(checkedAlloc(std::size_t{source.capacity_} * sizeof(std::uint32_t)));
    auto* arena = static_cast<unsigned char*>(checkedAlloc(source.arenaCapacity_));
    if (index == nullptr || arena == nullptr) {
        checkedFree(index);
        checkedFree(arena);
        logMessage("Hashtable snapshot failed: out of memory");
        return;
    }
    std::memcpy(index, source.index_, std::size_t{source.capacity_} * sizeof(std::uint32_t));
    std::memcpy(arena, source.arena_, source.arenaUsed_);
    index_ = index;
    arena_ = arena;
    capacity_ = source.capacity_;
    count_ = source.count_;
    arenaCapacity_ = source.arenaCapacity_;
    arenaUsed_ = source.arenaUsed_;
    fragmented_ = source.fragmented_;
    const auto from = reinterpret_cast<std::uintptr_t>(source.arena_);
    relocateTextArrays(from, from + source.arenaCapacity_, reinterpret_cast<std::uintptr_t>(arena_) - from);
    for (std::uint32_t s = 0; s < capacity_; ++s) {
        if (index_[s] == 0) continue;
        EntryFields fields{arena_ + index_[s]};
        if (fields.kind() != ValueKind::TableRef) continue;
        if (auto* table = reinterpret_cast<Hashtable*>(readWord(fields.value())); table != nullptr) table->addReference();
    }
}

}  // namespace oc
