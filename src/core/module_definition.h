// What each module file gives the catalog: its class name, catalog texts and factory.
//
// Every module file under src/modules/<family>/ defines one `const ModuleDefinition` named after
// its class with the suffix "Definition" (ThresholdCore -> ThresholdCoreDefinition) in namespace
// oc::modules, declared in src/modules/definitions.h. The catalog table (src/catalog/catalog.cpp)
// points at these and alone says which modules are built.
#pragma once

#include "core/catalog_text.h"
#include "core/module_core.h"

namespace oc {

struct ModuleDefinition {
    const char* className;  // "ThresholdCore"
    const char* category;   // one of the 24 category texts
    const char* tip;        // one sentence
    const char* page;       // documentation page, "Threshold.php" as a rule
    const char* inputs;     // parameter lines "name,type,options,label,group,tip\n"
    const char* outputs;    // variable lines in the same six fields
    ModuleCore* (*create)();
};

// The factory function every module file uses for its definition.
template <class Module>
ModuleCore* createModule() {
    return new Module();  // the derived-to-virtual-base conversion finds the ModuleCore part
}

}  // namespace oc
