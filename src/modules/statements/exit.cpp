// Exit: ends the current pass of a pipeline.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class ExitStatementCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs = "";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ExitStatementCoreDefinition = {
    "ExitStatementCore", "Statements",
    "Ends the current pass of the pipeline so that the modules after it are not run.",
    "Exit.php", kInputs, kOutputs, &createModule<ExitStatementCore>};

}  // namespace oc::modules
