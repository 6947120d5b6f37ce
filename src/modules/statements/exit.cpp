// Exit: ends the current pass of a pipeline.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Reports -1, which a host's pipeline runner takes as the end of the current pass.
class ExitStatementCore final : public virtual ModuleCore {
public:
    int process(unsigned char*, void*, unsigned char*, int, int, int) override { return -1; }
};

namespace {
constexpr const char* kInputs = "";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ExitStatementCoreDefinition = {
    "ExitStatementCore", "Statements",
    "Ends the current pass of the pipeline so that the modules after it are not run.",
    "Exit.php", kInputs, kOutputs, &createModule<ExitStatementCore>};

}  // namespace oc::modules
