// The library's keyed table: an index of slots over one arena of packed entries.
//
// Serves the process-wide variable store, module parameter tables, sticky values and the stored
// image names. Keys are compared without regard to case; a table may hash case-folded (default)
// or raw bytes. See hashtable.cpp for the entry layout, growth and deletion rules.
//
// OWNER: the variable-store work (src/vars). Other folders use only the public members below;
// the private section is the implementer's to shape.
#pragma once
#include <cstddef>
#include <cstdint>

namespace oc {

enum class ValueKind : std::uint8_t {
    Deleted = 0,
    Int = 1,
    Text = 2,
    TableRef = 3,  // pointer to another Hashtable (reference counted)
    Float = 5,
    Bool = 7,
    Bytes = 11,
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

// A read-only view of one entry, valid until the next change of the table.
struct EntryView {
    ValueKind kind = ValueKind::Deleted;
    const char* name = nullptr;       // the key without its qualifier
    std::uint32_t qualifier = 0;
    const unsigned char* value = nullptr;
    std::uint32_t valueLength = 0;    // bytes of the value part (Text: characters + 1)
    std::uintptr_t word() const;      // the stored word of non-inline kinds (number or pointer)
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

    static std::uint32_t hash(const char* key, std::uint32_t length, std::uint32_t qualifier, bool foldCase);

    // Slot of the key, or -1. Length 0: NUL-terminated key. Remembers slot, hash and found flag.
    int find(const char* key, std::uint32_t length = 0, std::uint32_t qualifier = 0);
    bool contains(const char* key) { return find(key) >= 0; }
    // The entry behind a slot from find() or iteration; kind Deleted for a bad slot.
    EntryView entryAt(int slot) const;
    EntryView lookup(const char* key) { return entryAt(find(key)); }

    // Puts return false when the arena could not grow (the name is then absent).
    bool putInt(const char* key, std::int32_t value, ValueKind kind = ValueKind::Int);
    bool putFloat(const char* key, float value);
    bool putText(const char* key, const char* text);
    // General put. Text/Bytes: length 0 means strlen + 1, any other length is taken plus one.
    // Word kinds (TableRef, Bool, the *ArrayRef kinds) take `word` as the value.
    bool putValue(const char* key, std::uint32_t qualifier, const void* data, std::uintptr_t word,
                  std::uint32_t length, ValueKind kind);
    // Stores an inline array (IntArray, FloatArray or TextArray for `const char* const*`).
    bool putIntArray(const char* key, const std::int32_t* values, std::uint32_t count);
    bool putFloatArray(const char* key, const float* values, std::uint32_t count);
    bool putTextArray(const char* key, const char* const* values, std::uint32_t count);

    int remove(const char* key);                 // -1 when absent
    int removePrefix(const char* prefix);        // number removed
    std::int32_t increment(const char* key);
    void clear(bool shrink = false);

    // Conversions; `name` may carry an element selector "NAME:3" (see variable names).
    std::int32_t getInt(const char* name, int defaultIndex = 0);
    float getFloat(const char* name, int defaultIndex = 0);
    // Writes at most size - 1 characters and a NUL; returns the text length.
    int getText(const char* name, char* out, int size, int defaultIndex = -1);
    bool getFlag(const char* name);
    bool isTrue(const char* name);

    bool copyInto(Hashtable& target, const char* name, const char* prefix = nullptr);
    int copyAllInto(Hashtable& target, const char* prefix = nullptr);
    void snapshot(const Hashtable& source);

    // Iteration in slot order: start with resetIteration(), then next() until it yields null.
    void resetIteration() { cursor_ = static_cast<std::uint32_t>(-1); }
    const char* next();
    int cursorSlot() const { return static_cast<int>(cursor_); }

private:
    std::uint32_t referenceCount_ = 0;  // first word, as TableRef targets expect
    bool locked_ = false;
    bool caseSensitiveHash_ = false;
    std::uint32_t capacity_ = 0;
    std::uint32_t count_ = 0;
    std::uint32_t* index_ = nullptr;
    unsigned char* arena_ = nullptr;
    std::uint32_t arenaCapacity_ = 0;
    std::uint32_t arenaUsed_ = 1;
    std::uint32_t cursor_ = 0;
    std::uint32_t lastHash_ = 0;
    bool fragmented_ = false;
    bool found_ = false;
};

}  // namespace oc
