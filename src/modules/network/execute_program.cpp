// Execute_Program: runs an external program with arguments built from variables.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds no members; all its behavior comes from ModuleCore, which it inherits virtually.
class ExecuteProgramCore final : public virtual ModuleCore {};

namespace {
// Each newline-ended line describes one setting: name, type, range or value:label choices, label,
// group and description. In arguments, the text [count] would become the value of the variable
// count.
constexpr const char* kInputs =
    "program,text,,Program,Options,The path of the program to run\n"
    "arguments,text,,Arguments,Options,The command line arguments; [name] is replaced by the value of the variable name\n"
    "working_folder,text,,Working Folder,Options,The folder the program runs in\n"
    "wait,bool,0:Continue;1:Wait,Wait For Exit,Options,Whether the module waits for the program to finish\n"
    "run_once,bool,0:Every Frame;1:Once,Run,Options,Whether the program runs once or on every frame\n";
// PROGRAM_EXIT_CODE holds a result only when wait is 1.
constexpr const char* kOutputs =
    "PROGRAM_EXIT_CODE,int,,Exit Code,Results,The exit code of the program when the module waited for it\n";
}  // namespace

// extern gives this namespace-scope const external linkage, so other files can refer to it.
extern const ModuleDefinition ExecuteProgramCoreDefinition = {
    "ExecuteProgramCore", "Extensions",
    "Runs an external program with arguments built from variables.",
    "Execute_Program.php", kInputs, kOutputs, &createModule<ExecuteProgramCore>};

}  // namespace oc::modules
