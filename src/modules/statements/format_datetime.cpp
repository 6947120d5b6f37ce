// Format_DateTime: writes the current date and time into a variable using a format pattern.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class FormatDateTimeCore final : public virtual ModuleCore {};

namespace {
// Each input line gives, separated by commas, a name, a kind, list choices, a label, a group and a
// description. For "utc", 0 selects local time and 1 selects UTC.
constexpr const char* kInputs =
    "format,text,,Format,Options,The pattern of the text: %Y year, %m month, %d day, %H hour, %M minute, %S second\n"
    "variable,text,,Variable,Options,The name of the variable that receives the text\n"
    "utc,bool,0:Local Time;1:UTC,Time Zone,Options,Whether local time or UTC is written\n";
// The outputs table declares DATE_TIME as this module's text result.
constexpr const char* kOutputs =
    "DATE_TIME,text,,Date Time,Results,The formatted date and time when no other variable is named\n";
}  // namespace

// This ties the class name, the "Variables" group, the description, the help page and both tables
// to createModule for this class.
extern const ModuleDefinition FormatDateTimeCoreDefinition = {
    "FormatDateTimeCore", "Variables",
    "Writes the current date and time into a variable using a format pattern.",
    "Format_DateTime.php", kInputs, kOutputs, &createModule<FormatDateTimeCore>};

}  // namespace oc::modules
