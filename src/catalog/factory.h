// The module factory: creates a module by its catalog name.
#pragma once

#include "core/module_core.h"

namespace oc {

// Creates a new module of the first catalog row that matches `name` without regard to case; "else"
// and "end_if" create an if-statement module. The module gets a new parameter table holding its
// defaults, the name as the caller spelled it (at most kModuleNameLength - 1 characters) and a
// place in the created-module registry, which owns it until oc_cleanup.
// Null for a null, empty or unknown name, and when the module cannot be created (reported).
ModuleCore* createCatalogModule(const char* name);

}  // namespace oc
