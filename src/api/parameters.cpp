// The exported parameter and region functions: argument checks, then the module's own setters
// and readers. A null module, a null name or a null output does nothing and leaves the output as
// it was; so does a text buffer of size 0 or less.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/module_core.h"
#include "oculane/oculane.h"

namespace {

oc::ModuleCore* moduleOf(void* handle) { return static_cast<oc::ModuleCore*>(handle); }

template <class Value>
void setParameter(void* handle, const char* name, Value value) {
    oc::ModuleCore* module = moduleOf(handle);
    if (module == nullptr || name == nullptr) return;
    module->setParameter(name, value);
    module->changed = true;
}

}  // namespace

OC_API void oc_setParameter(void* module, const char* name, int value) { setParameter(module, name, value); }

OC_API void oc_setParameter(void* module, const char* name, float value) { setParameter(module, name, value); }

OC_API void oc_setParameter(void* module, const char* name, const char* value) { setParameter(module, name, value); }

// Unknown names read 0; so does a module without a parameter table.
OC_API void oc_getParameter(void* module, const char* name, int* out) {
    const oc::ModuleCore* m = moduleOf(module);
    if (m == nullptr || name == nullptr || out == nullptr) return;
    *out = m->readInt(name, 0);
}

OC_API void oc_getParameter(void* module, const char* name, float* out) {
    const oc::ModuleCore* m = moduleOf(module);
    if (m == nullptr || name == nullptr || out == nullptr) return;
    *out = m->readFloat(name, 0.0f);
}

// Copies at most `size` bytes of the stored text, its NUL included when it fits; an unknown name
// gives the empty text; a module without a parameter table leaves `out` as it was.
OC_API void oc_getParameter(void* module, const char* name, char* out, int size) {
    const oc::ModuleCore* m = moduleOf(module);
    if (m == nullptr || name == nullptr || out == nullptr || size <= 0 || m->parameters == nullptr) return;
    std::string text;
    if (!m->parameterText(name, text)) {
        out[0] = '\0';
        return;
    }
    const std::size_t bytes = std::min(text.size() + 1, static_cast<std::size_t>(size));
    std::memcpy(out, text.c_str(), bytes);
}

// A ninth region is ignored.
OC_API void oc_addROI(void* module, int x, int y, int width, int height) {
    oc::ModuleCore* m = moduleOf(module);
    if (m == nullptr) return;
    oc::RoiList& regions = m->regions;
    if (regions.count < 0 || regions.count >= oc::kMaxRegions) return;
    const int i = regions.count++;
    regions.x[i] = x;
    regions.y[i] = y;
    regions.width[i] = width;
    regions.height[i] = height;
}

OC_API void oc_clearROI(void* module) {
    oc::ModuleCore* m = moduleOf(module);
    if (m != nullptr) m->regions.count = 0;
}
