#include "core/module_registry.h"

#include <new>
#include <vector>

namespace oc {
namespace {

struct RegisteredModule {
    ModuleCore* module;
    int classNumber;  // the concrete class; the virtual destructor picks the right one
};

// Never destroyed: modules a host did not clean up stay reachable until the process ends.
std::vector<RegisteredModule>& registry() {
    static auto* modules = new std::vector<RegisteredModule>();
    return *modules;
}

}  // namespace

bool registerModule(ModuleCore* module, int classNumber) {
    if (module == nullptr) return false;
    try {
        registry().push_back({module, classNumber});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Each module leaves the list before it is released, so the walk stays valid whatever release does.
void destroyAllModules() {
    std::vector<RegisteredModule>& modules = registry();
    while (!modules.empty()) {
        ModuleCore* module = modules.back().module;
        modules.pop_back();
        module->release();
        delete module;
    }
}

int registeredModuleCount() { return static_cast<int>(registry().size()); }

}  // namespace oc
