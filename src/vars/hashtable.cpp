// Entry layout in the arena (entries packed back to back, no alignment, so every field is read and
// written through memcpy):
//
//   offset  0  u32  kind word: byte 0 the ValueKind, the other bytes 0
//   offset  4  u32  slot of the index that points at the entry; all ones once deleted
//   offset  8  u32  full hash of the key
//   offset 12  u32  key length: name + NUL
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

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "platform/memory.h"
#include "platform/report.h"
#include "vars/parse.h"
#include "vars/value_conversions.h"

namespace oc {
namespace {

constexpr std::uint32_t kHeaderSize = 20;
constexpr std::uint32_t kOffsetSlot = 4;
constexpr std::uint32_t kOffsetHash = 8;
constexpr std::uint32_t kOffsetKeyLength = 12;
constexpr std::uint32_t kOffsetValueLength = 16;
constexpr std::uint32_t kDeadSlot = 0xFFFFFFFFu;
constexpr std::uint32_t kWordSize = sizeof(std::uintptr_t);
constexpr std::uint32_t kLongKey = 1024;
// Arena and index sizes stay well inside the 32-bit offsets.
constexpr std::uint64_t kMaxArena = 0x7FFFFFFFu;
constexpr std::uint32_t kMaxIndex = 0x10000000u;
constexpr std::uint32_t kShrunkIndex = 1024;
constexpr std::uint32_t kShrunkArena = 1048576;

std::uint32_t readU32(const unsigned char* p) { return readPacked<std::uint32_t>(p); }
void writeU32(unsigned char* p, std::uint32_t v) { std::memcpy(p, &v, sizeof v); }
std::uintptr_t readWord(const unsigned char* p) { return readPacked<std::uintptr_t>(p); }
void writeWord(unsigned char* p, std::uintptr_t v) { std::memcpy(p, &v, sizeof v); }

bool isPointerKind(ValueKind kind) {
    return kind == ValueKind::TableRef || kind == ValueKind::IntArrayRef || kind == ValueKind::FloatArrayRef ||
           kind == ValueKind::TextArrayRef;
}
bool isNumberKind(ValueKind kind) {
    return kind == ValueKind::Int || kind == ValueKind::Float || kind == ValueKind::Bool;
}
// Kinds whose value is one word (number or pointer) rather than inline data.
bool isWordKind(ValueKind kind) { return isPointerKind(kind) || isNumberKind(kind); }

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
    std::uint32_t slot() const { return readU32(base + kOffsetSlot); }
    std::uint32_t hash() const { return readU32(base + kOffsetHash); }
    std::uint32_t keyLength() const { return readU32(base + kOffsetKeyLength); }
    std::uint32_t valueLength() const { return readU32(base + kOffsetValueLength); }
    std::uint32_t size() const { return kHeaderSize + valueLength() + keyLength(); }
    const unsigned char* value() const { return base + kHeaderSize; }
    const char* name() const { return reinterpret_cast<const char*>(value() + valueLength()); }
    std::uint32_t nameLength() const { return keyLength() - 1; }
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

// Leaves the empty state behind: the process-wide store may still be read by late destructors.
Hashtable::~Hashtable() {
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

std::uint32_t Hashtable::hash(const char* key, std::uint32_t length, bool fold) {
    std::uint32_t h = 0;
    for (std::uint32_t i = 0; i < length; ++i) {
        unsigned char byte = static_cast<unsigned char>(key[i]);
        if (fold) byte = CharClass::toUpper(byte);
        // The byte counts as a signed 8-bit number, sign-extended to 32 bits.
        auto c = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(byte)));
        h = (h * 257u + c) ^ (c << 16);
    }
    return h;
}

int Hashtable::find(const char* key, std::uint32_t length) {
    found_ = false;
    if (length > kLongKey) logMessage("Warning - very large key length %.*s", static_cast<int>(length), key);
    if (key == nullptr || (length == 0 && *key == '\0') || capacity_ == 0) {
        cursor_ = 0;
        return -1;
    }
    const std::size_t keyLength = length != 0 ? length : std::strlen(key);
    if (keyLength > kLongKey) logMessage("Warning - large key length %.*s", static_cast<int>(keyLength), key);
    const std::uint32_t h = hash(key, static_cast<std::uint32_t>(keyLength), !caseSensitiveHash_);
    lastHash_ = h;
    std::uint32_t s = (h + 1) % capacity_;
    while (index_[s] != 0) {
        EntryFields fields{arena_ + index_[s]};
        if (fields.hash() == h && fields.nameLength() == keyLength && CharClass::equalNoCase(fields.name(), key, keyLength)) {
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
    return store(key, v);
}

bool Hashtable::putFloat(const char* key, float value) {
    return putInt(key, std::bit_cast<std::int32_t>(value), ValueKind::Float);
}

bool Hashtable::putText(const char* key, const char* text) {
    return putValue(key, text != nullptr ? text : "", 0, 0, ValueKind::Text);
}

bool Hashtable::putValue(const char* key, const void* data, std::uintptr_t word, std::uint32_t length, ValueKind kind) {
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
            return storeTextArray(key, static_cast<const char* const*>(data), length);
        default: return false;
    }
    return store(key, v);
}

bool Hashtable::putIntArray(const char* key, const std::int32_t* values, std::uint32_t count) {
    return putValue(key, values, 0, count, ValueKind::IntArray);
}

bool Hashtable::putFloatArray(const char* key, const float* values, std::uint32_t count) {
    return putValue(key, values, 0, count, ValueKind::FloatArray);
}

bool Hashtable::putTextArray(const char* key, const char* const* values, std::uint32_t count) {
    return storeTextArray(key, values, count);
}

bool Hashtable::putReference(const char* key, const void* pointer, ValueKind kind) {
    if (!isPointerKind(kind)) return false;
    return putValue(key, nullptr, reinterpret_cast<std::uintptr_t>(pointer), 0, kind);
}

bool Hashtable::storeTextArray(const char* key, const char* const* values, std::uint32_t count) {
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
        return storeTextArray(key, pointers.data(), count);
    }
    NewValue v;
    v.kind = ValueKind::TextArray;
    v.length = static_cast<std::uint32_t>(length);
    v.data = values;
    v.count = count;
    return store(key, v);
}

// The one insertion path: raise the count (growing the index at half load), look the key up, then
// overwrite in place when the value fits the old one's place, else mark the old entry deleted, keep
// its slot and append the new entry.
bool Hashtable::store(const char* key, const NewValue& value) {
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
    const int slot = find(key);
    if (slot >= 0) {
        --count_;
        if (overwriteInPlace(index_[slot], v)) return true;
        markDeleted(index_[slot]);
        index_[slot] = 0;  // refilled by the append; the dead entry must not be read meanwhile
    }
    const std::uint64_t keyLength = std::strlen(key) + 1;
    const std::uint64_t entrySize = kHeaderSize + std::uint64_t{v.length} + keyLength;
    if (!reserve(entrySize + v.slack())) {
        if (slot >= 0) vacateSlot(static_cast<std::uint32_t>(slot));
        --count_;
        if (target != nullptr) --target->referenceCount_;
        logMessage("Hashtable was locked on replace put on %s!", key);
        return false;
    }
    appendEntry(key, static_cast<std::uint32_t>(keyLength), v);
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

void Hashtable::appendEntry(const char* key, std::uint32_t keyLength, const NewValue& value) {
    const std::uint32_t offset = arenaUsed_;
    unsigned char* entry = arena_ + offset;
    writeU32(entry, 0);
    entry[0] = static_cast<unsigned char>(value.kind);
    writeU32(entry + kOffsetSlot, cursor_);
    writeU32(entry + kOffsetHash, lastHash_);
    writeU32(entry + kOffsetKeyLength, keyLength);
    writeU32(entry + kOffsetValueLength, value.length);
    value.writeTo(entry + kHeaderSize);
    std::memcpy(entry + kHeaderSize + value.length, key, keyLength);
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
    for (std::uint32_t s = 0; s < capacity_; ++s) {
        const std::uint32_t offset = index_[s];
        if (offset == 0) continue;
        unsigned char* entry = arena_ + offset;
        std::uint32_t p = (readU32(entry + kOffsetHash) + 1) % newCapacity;
        while (fresh[p] != 0) p = (p + 1) % newCapacity;
        fresh[p] = offset;
        writeU32(entry + kOffsetSlot, p);
    }
    checkedFree(index_);
    index_ = fresh;
    capacity_ = newCapacity;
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
    const auto distance = [this](std::uint32_t from, std::uint32_t to) { return (to + capacity_ - from) % capacity_; };
    for (std::uint32_t j = (hole + 1) % capacity_; index_[j] != 0; j = (j + 1) % capacity_) {
        const std::uint32_t offset = index_[j];
        unsigned char* entry = arena_ + offset;
        const std::uint32_t home = (readU32(entry + kOffsetHash) + 1) % capacity_;
        if (distance(home, hole) < distance(home, j)) {
            index_[hole] = offset;
            writeU32(entry + kOffsetSlot, hole);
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
        if (offset != 0 && CharClass::startsWithNoCase(EntryFields{arena_ + offset}.name(), prefix)) {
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
}

// ---- Reads with conversion ----------------------------------------------------------------------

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

int Hashtable::getIntArray(const char* name, std::int32_t* out, int max) {
    int index = -1;
    const EntryView entry = select(name, -1, &index, true);
    return entry.kind == ValueKind::Deleted ? -1 : readIntArray(entry, index, out, max);
}

int Hashtable::getFloatArray(const char* name, float* out, int max) {
    int index = -1;
    const EntryView entry = select(name, -1, &index, true);
    return entry.kind == ValueKind::Deleted ? -1 : readFloatArray(entry, index, out, max);
}

// ---- Walk ----------------------------------------------------------------------------------------

int Hashtable::nextSlot(int slot) const {
    for (std::int64_t s = std::int64_t{slot} + 1; s < capacity_; ++s)
        if (s >= 0 && index_[s] != 0) return static_cast<int>(s);
    return -1;
}

}  // namespace oc
