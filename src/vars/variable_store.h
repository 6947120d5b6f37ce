// The process-wide variable store, its lock and the publishing helpers modules use.
#pragma once
#include <cstdint>

#include "platform/lock.h"
#include "vars/hashtable.h"

namespace oc {

// The one store of all variables; constant-initialised, lives until the process ends.
Hashtable& variableStore();
// The store's lock ("sem" 5061 as a label). Module writes take it for at most 5000 ms; the owner re-enters.
Lock& variableLock();
constexpr int kVariableLockTimeoutMs = 5000;

// Holds the variable lock for a scope: waits at most 5000 ms, or proceeds at once when the calling
// thread holds it already. When the wait ran out, taken() is false and the failure has been logged
// with `purpose`; the caller must then leave the store alone.
class VariableLock {
public:
    explicit VariableLock(const char* purpose);
    bool taken() const { return lock_.taken(); }

private:
    ScopedLock lock_;
};

// Module writes, each under the variable lock. When the lock cannot be had in time nothing is
// written and the call returns false.
bool publishInt(const char* name, std::int32_t value);
bool publishFloat(const char* name, float value);
bool publishText(const char* name, const char* text);
// A value of a given kind: Int, Float, Bool read 4 bytes at `data`; TableRef and the *ArrayRef kinds
// take `data` as the pointer; the other kinds as Hashtable::putValue (`length` bytes or values).
bool publishValue(const char* name, const void* data, std::uint32_t length, ValueKind kind);
// By reference: the variable points at the writer's block and shows its latest contents.
bool publishIntArray(const char* name, const ArrayBlock<std::int32_t>* block);
bool publishFloatArray(const char* name, const ArrayBlock<float>* block);
bool publishTextArray(const char* name, const ArrayBlock<const char*>* block);
bool deleteVariable(const char* name);
// Deletes the first variable (in slot order) whose stored word equals `word`.
bool deleteVariableByWord(std::uintptr_t word);
// Turns every reference variable that points at `block` into an inline copy of its values; a
// writer calls it before it frees or moves a published block.
void detachReferences(const void* block);
// Points every reference variable that points at `from` at `to` instead (a writer that moved its
// block calls it before freeing the old one).
void retargetReferences(const void* from, const void* to);

// The variable listing: one line "name;value\n" per entry in slot order, NUL-terminated; returns the
// bytes written including the NUL (0 for a null buffer or a size below 1). An entry is listed only
// when name length + value length + 8 is below the room left; its value is printed as element 0 and
// cut so that the line and the final NUL always fit. The caller holds the lock when `table` is the store.
int writeVariableListing(Hashtable& table, char* out, int size);

// "IMAGE_WIDTH" and "IMAGE_HEIGHT", each clamped to 1 ... 10000.
void publishImageSize(int width, int height);

}  // namespace oc
