// Read_Clipboard: reads the text on the clipboard into variables.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds no members to ModuleCore.
class ReadClipboardCore final : public virtual ModuleCore {};

namespace {
// Delimiter choices 0 to 3 name the separator characters; the text fields variable and prefix have
// an empty third field, so no range or choices.
constexpr const char* kInputs =
    "variable,text,,Variable,Options,The variable that receives the whole clipboard text\n"
    "split_fields,bool,0:Whole Text;1:Split Fields,Split,Options,Whether the text is split into one variable per field\n"
    "delimiter,list,0:Comma;1:Tab;2:Semicolon;3:Space,Delimiter,Options,The character between fields\n"
    "prefix,text,,Variable Prefix,Options,The beginning of the variable names of split fields\n";
// The single output is a text result laid out like an input line: name, type, empty range, label,
// group and help text.
constexpr const char* kOutputs =
    "CLIPBOARD_TEXT,text,,Clipboard Text,Results,The text read from the clipboard\n";
}  // namespace

// Pairs the class name with the Loading/Saving group, both tables and the createModule factory.
extern const ModuleDefinition ReadClipboardCoreDefinition = {
    "ReadClipboardCore", "Loading/Saving",
    "Reads the text on the clipboard into variables.",
    "Read_Clipboard.php", kInputs, kOutputs, &createModule<ReadClipboardCore>};

}  // namespace oc::modules
