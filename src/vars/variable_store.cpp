#include "vars/variable_store.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/report.h"
#include "vars/value_conversions.h"

namespace oc {
namespace {

constexpr int kVariableLockNumber = 5061;

// Constant-initialised: usable from any static initialiser, empty until the first put.
constinit Hashtable g_store;

void writeErrorVariable(const char* message) { publishText("SYSTEM_ERROR", message); }

// The error report stores its message in "SYSTEM_ERROR" from the start of the process.
const bool g_errorWriterInstalled = (setErrorVariableWriter(writeErrorVariable), true);

bool validName(const char* name) { return name != nullptr && *name != '\0'; }

// Runs a write on the store under the variable lock; nothing is written when the lock is not had.
template <class Write>
bool writeLocked(const char* name, Write write) {
    if (!validName(name)) return false;
    VariableLock lock(name);
    return lock.taken() && write(g_store);
}

// Names of the reference variables that point at `block`, in slot order.
std::vector<std::string> referencesTo(const void* block) {
    std::vector<std::string> names;
    for (int slot = g_store.nextSlot(-1); slot >= 0; slot = g_store.nextSlot(slot)) {
        const EntryView entry = g_store.entryAt(slot);
        const bool reference = entry.kind == ValueKind::IntArrayRef || entry.kind == ValueKind::FloatArrayRef ||
                               entry.kind == ValueKind::TextArrayRef;
        if (reference && entry.word() == reinterpret_cast<std::uintptr_t>(block)) names.emplace_back(entry.name);
    }
    return names;
}

}  // namespace

Hashtable& variableStore() { return g_store; }

// Never destroyed: writers running during process exit still find it.
Lock& variableLock() {
    static Lock* lock = new Lock(kVariableLockNumber);
    return *lock;
}

VariableLock::VariableLock(const char* purpose) : lock_(variableLock(), kVariableLockTimeoutMs) {
    if (!lock_.taken())
        logMessage("Variable store busy for %d ms; skipped %s", kVariableLockTimeoutMs, purpose != nullptr ? purpose : "");
}

bool publishInt(const char* name, std::int32_t value) {
    return writeLocked(name, [&](Hashtable& store) { return store.putInt(name, value); });
}

bool publishFloat(const char* name, float value) {
    return writeLocked(name, [&](Hashtable& store) { return store.putFloat(name, value); });
}

bool publishText(const char* name, const char* text) {
    return writeLocked(name, [&](Hashtable& store) { return store.putText(name, text); });
}

bool publishValue(const char* name, const void* data, std::uint32_t length, ValueKind kind) {
    std::uintptr_t word = 0;
    if (kind == ValueKind::Int || kind == ValueKind::Float || kind == ValueKind::Bool) {
        std::uint32_t number = 0;
        if (data != nullptr) std::memcpy(&number, data, sizeof number);
        word = number;
        data = nullptr;
    } else if (kind == ValueKind::TableRef || kind == ValueKind::IntArrayRef || kind == ValueKind::FloatArrayRef ||
               kind == ValueKind::TextArrayRef) {
        word = reinterpret_cast<std::uintptr_t>(data);
        data = nullptr;
    }
    return writeLocked(name, [&](Hashtable& store) { return store.putValue(name, data, word, length, kind); });
}

bool publishIntArray(const char* name, const ArrayBlock<std::int32_t>* block) {
    return writeLocked(name, [&](Hashtable& store) { return store.putReference(name, block, ValueKind::IntArrayRef); });
}

bool publishFloatArray(const char* name, const ArrayBlock<float>* block) {
    return writeLocked(name, [&](Hashtable& store) { return store.putReference(name, block, ValueKind::FloatArrayRef); });
}

bool publishTextArray(const char* name, const ArrayBlock<const char*>* block) {
    return writeLocked(name, [&](Hashtable& store) { return store.putReference(name, block, ValueKind::TextArrayRef); });
}

bool deleteVariable(const char* name) {
    return writeLocked(name, [&](Hashtable& store) { return store.remove(name) >= 0; });
}

bool deleteVariableByWord(std::uintptr_t word) {
    VariableLock lock("a variable by value");
    if (!lock.taken()) return false;
    for (int slot = g_store.nextSlot(-1); slot >= 0; slot = g_store.nextSlot(slot)) {
        const EntryView entry = g_store.entryAt(slot);
        if (entry.holdsWord() && entry.word() == word) return g_store.removeAt(slot);
    }
    return false;
}

// Detaching and moving wait for the lock without limit: the writer frees the block right after, and a
// variable left pointing at freed memory would be worse than a wait.
// Each reference becomes an inline copy of its current values under the same name.
void detachReferences(const void* block) {
    if (block == nullptr) return;
    ScopedLock lock(variableLock());
    for (const std::string& name : referencesTo(block)) copyEntry(g_store.lookup(name.c_str()), g_store);
}

void retargetReferences(const void* from, const void* to) {
    if (from == nullptr || from == to) return;
    ScopedLock lock(variableLock());
    for (const std::string& name : referencesTo(from))
        g_store.putReference(name.c_str(), to, g_store.lookup(name.c_str()).kind);
}

int writeVariableListing(Hashtable& table, char* out, int size) {
    if (out == nullptr || size <= 0) return 0;
    int position = 0;
    for (int slot = table.nextSlot(-1); slot >= 0; slot = table.nextSlot(slot)) {
        const EntryView entry = table.entryAt(slot);
        const auto nameLength = static_cast<long long>(std::strlen(entry.name));
        const long long valueLength = entry.kind == ValueKind::Text ? entry.valueLength - 1LL : entry.valueLength;
        if (position + nameLength + valueLength + 8 >= size) continue;
        std::memcpy(out + position, entry.name, static_cast<std::size_t>(nameLength));
        position += static_cast<int>(nameLength);
        out[position++] = ';';
        position += textOf(entry, 0, out + position, size - position - 1);
        out[position++] = '\n';
    }
    out[position] = '\0';
    return position + 1;
}

void publishImageSize(int width, int height) {
    const auto clamp = [](int v) { return v < 1 ? 1 : (v > 10000 ? 10000 : v); };
    VariableLock lock("IMAGE_WIDTH");
    if (!lock.taken()) return;
    g_store.putInt("IMAGE_WIDTH", clamp(width));
    g_store.putInt("IMAGE_HEIGHT", clamp(height));
}

}  // namespace oc
