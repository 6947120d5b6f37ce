// Write_Text: appends a line of text built from variables to a file on every frame.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// No members beyond ModuleCore.
class WriteTextCore final : public virtual ModuleCore {};

namespace {
// max_lines has the range 0 to 1000000, where its help text gives 0 as no limit; the text field's
// help text says [name] is replaced by that variable's value.
constexpr const char* kInputs =
    "filename,text,,Filename,File,The file the lines are written to\n"
    "mode,list,0:Append;1:Overwrite,Mode,File,Whether lines are added to the file or replace its contents\n"
    "max_lines,int,0;1000000,Maximum Lines,File,The largest number of lines kept in the file; 0 for no limit\n"
    "text,text,,Text,Options,The line written; [name] is replaced by the value of the variable name\n"
    "timestamp,bool,0:No;1:Yes,Time Stamp,Options,Whether each line starts with the date and time\n";
// No result variables.
constexpr const char* kOutputs = "";
}  // namespace

// Registers WriteTextCore in the Loading/Saving group with its factory.
extern const ModuleDefinition WriteTextCoreDefinition = {
    "WriteTextCore", "Loading/Saving",
    "Appends a line of text built from variables to a file on every frame.",
    "Write_Text.php", kInputs, kOutputs, &createModule<WriteTextCore>};

}  // namespace oc::modules
