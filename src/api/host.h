// What the host-support functions remember about module runs.
#pragma once

namespace oc {

// Called by the execution path with the value a module's process returned.
void recordProcessResult(const void* module, int result);
// Forgets every recorded result (the modules are gone).
void forgetProcessResults();

}  // namespace oc
