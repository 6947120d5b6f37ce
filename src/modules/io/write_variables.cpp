// Write_Variables: writes chosen variables each frame as a text row or an XML document to a file or the clipboard.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class WriteVariablesCore final : public virtual ModuleCore {};

namespace {
// The lines use the names the module reads (first_row_names, colom_delimiter, text_delimiter), so
// that a host that builds its form from these lines reaches the settings.
constexpr const char* kInputs =
    "variables_to_save,text,,Variables,Options,The names of the variables to write, separated by commas\n"
    "destination,int_index,Filename;Clipboard,Destination,Where to write the data to\n"
    "filename,text,,Filename,Options,The file to write; [name] takes the file name from that variable\n"
    "file_type,text,,File Type,Options,xml writes an XML document per frame; anything else writes delimited text rows\n"
    "append,bool,0:no;1:yes,Append,Options,Add to the file instead of replacing it\n"
    "overwrite,bool,0:no;1:yes,Overwrite,Options,With Append: empty the file on the first frame of a run\n"
    "first_row_names,bool,0:no;1:yes,First Row Names,Text Format,Write a header row of the variable names\n"
    "row_delimiter,text,,Row Delimiter,Text Format,The end of each row: [CRLF], [CR], [LF] or any text\n"
    "colom_delimiter,text,,Column Delimiter,Text Format,The separator between fields: [comma], [semicolon], [verticle bar], [space] or any text\n"
    "text_delimiter,text,,Text Delimiter,Text Format,The quote around fields that are not numbers: [double quote], [single quote] or any text\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition WriteVariablesCoreDefinition = {
    "WriteVariablesCore", "Loading/Saving",
    "Saves Oculane variables into a text file for processing by external programs or for logging purposes.",
    "Write_Variables.php", kInputs, kOutputs, &createModule<WriteVariablesCore>};

}  // namespace oc::modules
