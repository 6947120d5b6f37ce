// Read_Variables: reads variables from a text or XML file, such as one written by Write_Variables.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Empty: nothing here overrides ModuleCore.
class ReadVariablesCore final : public virtual ModuleCore {};

namespace {
// format offers three layouts and delimiter three separators, and delimiter's help text limits it
// to the delimited layout; every_frame is a bool whose values 0 and 1 are labeled Once and Every
// Frame.
constexpr const char* kInputs =
    "filename,text,,Filename,File,The file the variables are read from\n"
    "format,list,0:Text;1:XML;2:Delimited,Format,File,The layout of the file\n"
    "delimiter,list,0:Comma;1:Tab;2:Semicolon,Delimiter,File,The character between the fields of delimited files\n"
    "every_frame,bool,0:Once;1:Every Frame,Read,Options,Whether the file is read once or on every frame\n"
    "prefix,text,,Variable Prefix,Options,Text put in front of every variable name read\n";
// READ_VARIABLE_COUNT is declared as an int result.
constexpr const char* kOutputs =
    "READ_VARIABLE_COUNT,int,,Variable Count,Results,The number of variables read\n";
}  // namespace

// Registration entry; the fourth field names the help page.
extern const ModuleDefinition ReadVariablesCoreDefinition = {
    "ReadVariablesCore", "Loading/Saving",
    "Reads variables from a text or XML file, such as one written by Write_Variables.",
    "Read_Variables.php", kInputs, kOutputs, &createModule<ReadVariablesCore>};

}  // namespace oc::modules
