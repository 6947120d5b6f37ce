// The created-module registry: every module made by the factory, in creation order, with its
// class number. oc_cleanup walks it backwards, releasing and destroying each module.
#pragma once

#include "core/module_core.h"

namespace oc {

// Appends a module; returns false (and the caller must destroy it) when the entry cannot be stored.
bool registerModule(ModuleCore* module, int classNumber);
// Releases and destroys every registered module, last first, and empties the registry.
void destroyAllModules();
int registeredModuleCount();

}  // namespace oc
