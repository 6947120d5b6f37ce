// Write_Clipboard: copies variables or the current image to the clipboard.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds nothing to ModuleCore.
class WriteClipboardCore final : public virtual ModuleCore {};

namespace {
// content picks variables (0) or the image (1); variables is a single text field whose help text
// expects comma-separated names, and delimiter adds New Line as choice 3.
constexpr const char* kInputs =
    "content,list,0:Variables;1:Image,Content,Options,Whether variables or the current image are copied\n"
    "variables,text,,Variables,Options,The names of the variables copied, separated by commas\n"
    "delimiter,list,0:Comma;1:Tab;2:Semicolon;3:New Line,Delimiter,Options,The character between the copied values\n"
    "include_names,bool,0:Values Only;1:Names And Values,Include Names,Options,Whether each value is preceded by its variable name\n";
// Empty: no result variables.
constexpr const char* kOutputs = "";
}  // namespace

// Registers WriteClipboardCore with its tables and factory.
extern const ModuleDefinition WriteClipboardCoreDefinition = {
    "WriteClipboardCore", "Loading/Saving",
    "Copies variables or the current image to the clipboard.",
    "Write_Clipboard.php", kInputs, kOutputs, &createModule<WriteClipboardCore>};

}  // namespace oc::modules
