// The exported variable functions: argument checks, then the store under the variable lock.
//
// Bad input never writes out of bounds: a null name reads as absent and is never stored; an empty
// name is never stored either (no lookup could reach it); a null output, or a size or maximum below
// 1, writes nothing (the array and listing reads then return 0). A negative count stores nothing.
// The lock keeps a module's background writer from changing the store during a call.
#include <cstring>

#include "oculane/oculane.h"
#include "vars/value_text.h"
#include "vars/variable_store.h"

using oc::variableStore;
using oc::VariableLock;

void oc_setVariable(const char* name, const char* value) { oc::publishText(name, value != nullptr ? value : ""); }

void oc_setVariable(const char* name, int value) { oc::publishInt(name, value); }

void oc_setVariable(const char* name, float value) { oc::publishFloat(name, value); }

void oc_getVariable(const char* name, int* out) {
    if (out == nullptr) return;
    VariableLock lock("oc_getVariable");
    *out = lock.taken() ? variableStore().getInt(name, 0) : 0;
}

void oc_getVariable(const char* name, float* out) {
    if (out == nullptr) return;
    VariableLock lock("oc_getVariable");
    *out = lock.taken() ? variableStore().getFloat(name, 0) : 0.0f;
}

void oc_getVariable(const char* name, char* out, int size) {
    if (out == nullptr || size <= 0) return;
    out[0] = '\0';
    VariableLock lock("oc_getVariable");
    if (lock.taken()) variableStore().getText(name, out, size, -1);
}

void oc_setArrayVariable(const char* name, const int* values, int count) {
    if (name == nullptr || *name == '\0' || count < 0 || (values == nullptr && count > 0)) return;
    VariableLock lock(name);
    if (lock.taken()) variableStore().putIntArray(name, values, static_cast<std::uint32_t>(count));
}

void oc_setArrayVariable(const char* name, const float* values, int count) {
    if (name == nullptr || *name == '\0' || count < 0 || (values == nullptr && count > 0)) return;
    VariableLock lock(name);
    if (lock.taken()) variableStore().putFloatArray(name, values, static_cast<std::uint32_t>(count));
}

namespace {

// A name that is no variable is evaluated as a value text; the lock is released first, since the
// evaluation takes the locks it needs itself.
template <class T, class Read, class Resolve>
int readArray(const char* name, T* out, int max, Read read, Resolve resolve) {
    if (name == nullptr || out == nullptr || max < 1) return 0;
    {
        VariableLock lock("oc_getArrayVariable");
        if (!lock.taken()) return 0;
        const int written = read(variableStore());
        if (written >= 0) return written;
    }
    out[0] = resolve(name);
    return 1;
}

}  // namespace

int oc_getArrayVariable(const char* name, int* out, int max) {
    return readArray(name, out, max, [&](oc::Hashtable& store) { return store.getIntArray(name, out, max); },
                     oc::resolveInteger);
}

int oc_getArrayVariable(const char* name, float* out, int max) {
    return readArray(name, out, max, [&](oc::Hashtable& store) { return store.getFloatArray(name, out, max); },
                     oc::resolveFloat);
}

int oc_getAllVariables(char* out, int size) {
    if (out == nullptr || size <= 0) return 0;
    VariableLock lock("oc_getAllVariables");
    if (!lock.taken()) {
        out[0] = '\0';
        return 1;
    }
    return oc::writeVariableListing(variableStore(), out, size);
}
