// The module factory behind oc_getModule.
#include "catalog/factory.h"

#include <exception>

#include "catalog/catalog.h"
#include "core/module_registry.h"
#include "platform/report.h"

namespace oc {

namespace {

// The row whose class the factory creates: "else" and "end_if" mark the branches of an if-statement.
const CatalogRow* rowToCreate(const char* name) {
    if (sameModuleName(name, "else") || sameModuleName(name, "end_if")) return findCatalogRow("If_Statement");
    return findCatalogRow(name);
}

}  // namespace

ModuleCore* createCatalogModule(const char* name) {
    if (name == nullptr || *name == '\0') return nullptr;
    const CatalogRow* row = rowToCreate(name);
    if (row == nullptr) return nullptr;

    ModuleCore* module = nullptr;
    try {
        module = row->definition->create();
        // A module that cannot initialize still exists, so that the host can configure it.
        attachAndInitialize(module, name);
    } catch (const std::exception& failure) {
        delete module;
        reportError("Could not create the module %s: %s", name, failure.what());
        return nullptr;
    }
    if (!registerModule(module, row->classNumber)) {
        delete module;
        reportError("Could not create the module %s: the module list is full", name);
        return nullptr;
    }
    return module;
}

}  // namespace oc
