// The library's keyed table: an index of slots over one arena of packed entries.
//
// Serves the process-wide variable store, module parameter tables, sticky values and the stored
// image names. Keys are compared without regard to case; a table may hash case-folded (default)
// or raw bytes. See hashtable.cpp for the entry layout, growth and deletion rules.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace oc {

enum class ValueKind : std::uint8_t {
    Deleted = 0,
    Int = 1,
    Text = 2,
    TableRef = 3,  // pointer to another Hashtable (reference counted)
    Float = 5,
    Bool = 7,
    Bytes = 11,          // raw bytes: the stored images (oc_setMarkedImage, oc_getMarkedImage) keep
                         // the pointer to each image record under its name this way
    IntArrayRef = 13,    // pointer to a writer-owned ArrayBlock<int32_t>
    FloatArrayRef = 14,  // pointer to a writer-owned ArrayBlock<float>
    TextArrayRef = 15,   // pointer to a writer-owned ArrayBlock<const char*>
    IntArray = 16,       // inline count + integers
    FloatArray = 17,     // inline count + floats
    TextArray = 18,      // inline count + pointers + the strings, pointers into the entry itself
};

// A writer-owned block that reference kinds point at: a count followed by the values.
// (The values are naturally aligned after the count; on 64-bit, text pointers are pointer-sized.)
template <class T>
struct ArrayBlock {
    std::uint32_t count;
    T values[1];  // `count` values; the block is allocated with room for them
};

// Entries are packed back to back without alignment: their fields and values are read through copies.
template <class T>
T readPacked(const unsigned char* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// A read-only view of one entry, valid until the next change of the table.
struct EntryView {
    ValueKind kind = ValueKind::Deleted;
    const char* name = nullptr;
    const unsigned char* value = nullptr;
    std::uint32_t valueLength = 0;    // bytes of the value part (Text: characters + 1)
    std::uintptr_t word() const;      // the stored word of non-inline kinds (number or pointer)
    bool holdsWord() const;           // a number or pointer kind (Int, Float, Bool, TableRef, *ArrayRef)
};

class Hashtable {
public:
    constexpr Hashtable() = default;  // capacity 0, used 1: usable as a constant-initialised static
    explicit Hashtable(bool caseSensitiveHash) : caseSensitiveHash_(caseSensitiveHash) {}
    ~Hashtable();
    Hashtable(const Hashtable&) = delete;
    Hashtable& operator=(const Hashtable&) = delete;

    // Reference count, used when the table is the target of a TableRef entry.
    std::uint32_t referenceCount() const { return referenceCount_; }
    void addReference() { ++referenceCount_; }
    // Lowers the count; destroys the table (it must come from `new`) when it reaches 0.
    static void releaseReference(Hashtable* table);

    bool locked() const { return locked_; }
    void setLocked(bool locked) { locked_ = locked; }
    std::uint32_t count() const { return count_; }
    std::uint32_t capacity() const { return capacity_; }
    std::uint32_t arenaCapacity() const { return arenaCapacity_; }
    std::uint32_t arenaUsed() const { return arenaUsed_; }

    static std::uint32_t hash(const char* key, std::uint32_t length, bool foldCase);

    // Slot of the key, or -1. Length 0: NUL-terminated key. Remembers slot, hash and found flag.
    // An explicit length matches a stored name of exactly that many characters.
    int find(const char* key, std::uint32_t length = 0);
    bool contains(const char* key) { return find(key) >= 0; }
    // The entry behind a slot from find() or nextSlot(); kind Deleted for a bad slot.
    EntryView entryAt(int slot) const;
    EntryView lookup(const char* key) { return entryAt(find(key)); }
    // Looks a name up with its element selector: the whole name wins when it is stored (module-scoped
    // names such as "Threshold:2" exist); otherwise "NAME:3" selects element 3 of NAME (':' not first;
    // with `selectorNeedsDigit` only when a digit follows the ':'). `index` receives the element index,
    // `defaultIndex` when no selector applied. Kind Deleted when absent.
    EntryView select(const char* name, int defaultIndex, int* index, bool selectorNeedsDigit = false);

    // Puts return false when the arena could not grow (the name is then absent). Empty names are
    // never stored (no lookup could reach them).
    bool putInt(const char* key, std::int32_t value, ValueKind kind = ValueKind::Int);
    bool putFloat(const char* key, float value);
    bool putText(const char* key, const char* text);
    // General put. Text/Bytes: `data`; length 0 means strlen + 1, any other length is taken plus one.
    // Int, Float, Bool: the low 32 bits of `word`. TableRef and the *ArrayRef kinds: `word` is the
    // pointer. IntArray/FloatArray: `length` values at `data`; TextArray: `length` texts at `data`
    // (a `const char* const*`).
    bool putValue(const char* key, const void* data, std::uintptr_t word, std::uint32_t length, ValueKind kind);
    // Stores an inline array (IntArray, FloatArray or TextArray for `const char* const*`).
    bool putIntArray(const char* key, const std::int32_t* values, std::uint32_t count);
    bool putFloatArray(const char* key, const float* values, std::uint32_t count);
    bool putTextArray(const char* key, const char* const* values, std::uint32_t count);
    // Stores a reference kind (TableRef, *ArrayRef). Over an entry that holds a word of the same
    // size the pointer is overwritten in place and the entry retyped; otherwise it is replaced.
    bool putReference(const char* key, const void* pointer, ValueKind kind);

    int remove(const char* key);                 // -1 when absent, else the slot it had
    bool removeAt(int slot);                     // the entry at a slot from find() or nextSlot()
    // Number removed; null or empty prefix removes nothing. Drops a family of variables such as the
    // EXIF_ values of a loaded image file.
    int removePrefix(const char* prefix);
    // Drops every entry. Keeps the table's settings (locked, case-sensitive hash). `shrink` also cuts
    // an index above 1024 slots to 1024 and an arena above 1 MiB to 1 MiB.
    void clear(bool shrink = false);

    // Reads with conversion (value_conversions.h says how each kind reads); `name` may carry an
    // element selector "NAME:3" (see select()); getFlag and isTrue read the whole name.
    std::int32_t getInt(const char* name, int defaultIndex = 0);
    float getFloat(const char* name, int defaultIndex = 0);
    // Writes at most size - 1 characters and a NUL; returns the text length.
    int getText(const char* name, char* out, int size, int defaultIndex = -1);
    bool getFlag(const char* name);
    bool isTrue(const char* name);
    // The array read of the exported interface: at most `max` values of the name converted (a
    // selector counts only before a digit; a text is read as a list of numbers). Returns how many
    // were written, or -1 when the name is absent (nothing written).
    int getIntArray(const char* name, std::int32_t* out, int max);
    int getFloatArray(const char* name, float* out, int max);

    // Walk in slot order (the order oc_getAllVariables lists the variables in): the first occupied
    // slot after `slot` (-1 starts), or -1 at the end. Removal moves later entries of a probe run back
    // into the freed slot, so a walk that removes entries as it goes must not count on meeting every
    // entry exactly once.
    int nextSlot(int slot) const;

private:
    struct NewValue;

    bool store(const char* key, const NewValue& value);
    bool storeTextArray(const char* key, const char* const* values, std::uint32_t count);
    bool overwriteInPlace(std::uint32_t offset, const NewValue& value);
    void appendEntry(const char* key, std::uint32_t keyLength, const NewValue& value);
    bool growIndex();
    bool reserve(std::uint64_t bytes);
    void compact();
    bool growArena(std::uint64_t bytes);
    void relocateTextArrays(std::uintptr_t from, std::uintptr_t to, std::uintptr_t delta);
    void markDeleted(std::uint32_t offset);
    void vacateSlot(std::uint32_t slot);
    void releaseAll();
    void freeStorage();  // releases references, frees index and arena, back to the empty state
    bool inArena(const void* pointer) const;

    std::uint32_t referenceCount_ = 0;  // first word, as TableRef targets expect
    bool locked_ = false;
    bool caseSensitiveHash_ = false;
    std::uint32_t capacity_ = 0;
    std::uint32_t count_ = 0;
    std::uint32_t* index_ = nullptr;
    unsigned char* arena_ = nullptr;
    std::uint32_t arenaCapacity_ = 0;
    std::uint32_t arenaUsed_ = 1;
    std::uint32_t cursor_ = 0;  // slot of the last lookup; where an insertion goes
    std::uint32_t lastHash_ = 0;
    bool fragmented_ = false;
    bool found_ = false;
};

}  // namespace oc
