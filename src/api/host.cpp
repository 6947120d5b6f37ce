// Host support: the result of a module's last run and loading a program with its settings applied,
// so that a host can run a program's modules in order and follow its statements.
#include "api/host.h"

#include <algorithm>
#include <unordered_map>

#include "api/program.h"
#include "oculane/oculane.h"

namespace oc {
namespace {

// Module handle -> value of its last process. Hosts call from one thread at a time.
std::unordered_map<const void*, int>& processResults() {
    static std::unordered_map<const void*, int> results;
    return results;
}

}  // namespace

void recordProcessResult(const void* module, int result) { processResults()[module] = result; }

void forgetProcessResults() { processResults().clear(); }

}  // namespace oc

int oc_getLastResult(void* module) {
    const auto& results = oc::processResults();
    const auto found = results.find(module);
    return found == results.end() ? 0 : found->second;
}

int oc_loadProgram(const char* path, void** modules, const char** names, int max, int* count) {
    const oc::LoadedProgram program = oc::loadProgram(path, true);
    const int total = static_cast<int>(program.modules.size());
    for (int i = 0; i < std::min(total, std::max(max, 0)); ++i) {
        if (modules != nullptr) modules[i] = program.modules[i];
        if (names != nullptr) names[i] = program.modules[i]->name;
    }
    if (count != nullptr) *count = total;
    return program.result;
}
