// The exported catalog functions: module creation, the list of names and the module descriptions.
#include <oculane/oculane.h>

#include <algorithm>

#include "catalog/catalog.h"
#include "catalog/factory.h"

namespace {

// A description text of the named module; the empty text for an unknown or null name.
const char* describe(const char* name, const char* oc::ModuleDefinition::*text) {
    const oc::CatalogRow* row = oc::findCatalogRow(name);
    return row ? row->definition->*text : "";
}

}  // namespace

void* oc_getModule(const char* name) { return oc::createCatalogModule(name); }

int oc_getModuleList(const char** out, int max) {
    if (out == nullptr || max <= 0) return 0;
    const auto rows = oc::catalogRows();
    const int count = std::min(max, static_cast<int>(rows.size()));
    for (int i = 0; i < count; ++i) out[i] = rows[i].name;
    return count;
}

const char* oc_getModuleCategory(const char* name) { return describe(name, &oc::ModuleDefinition::category); }

const char* oc_getModuleTip(const char* name) {
    const oc::CatalogRow* row = oc::findCatalogRow(name);
    return row ? oc::catalogTip(*row) : "";
}

const char* oc_getModuleUrl(const char* name) { return describe(name, &oc::ModuleDefinition::page); }

const char* oc_getModuleInputs(const char* name) { return describe(name, &oc::ModuleDefinition::inputs); }

const char* oc_getModuleOutputs(const char* name) { return describe(name, &oc::ModuleDefinition::outputs); }
