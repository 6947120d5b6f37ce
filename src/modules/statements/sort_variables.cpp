// Sort_Variables: sorts the records of array variables by up to three keys.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class SortVariablesCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "primary_sort,text,,Primary Sort,Primary Key,The name of the array variable that gives the primary sort key\n"
    "secondary_sort,text,,Secondary Sort,Secondary Key,The name of the array variable that gives the secondary sort key\n"
    "tertiary_sort,text,,Tertiary Sort,Tertiary Key,The name of the array variable that gives the tertiary sort key\n"
    "primary_record_size,int,,Record Size,Primary Key,The number of array elements that make up one record of the primary array\n"
    "secondary_record_size,int,,Record Size,Secondary Key,The number of array elements that make up one record of the secondary array\n"
    "tertiary_record_size,int,,Record Size,Tertiary Key,The number of array elements that make up one record of the tertiary array\n"
    "primary_field_offset,int,,Field Offset,Primary Key,The position within each record of the element the primary sort compares\n"
    "secondary_field_offset,int,,Field Offset,Secondary Key,The position within each record of the element the secondary sort compares\n"
    "tertiary_field_offset,int,,Field Offset,Tertiary Key,The position within each record of the element the tertiary sort compares\n"
    "also_order_variables,text,,Also Order Variables,Options,The names of further array variables reordered the same way, one per line\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition SortVariablesCoreDefinition = {
    "SortVariablesCore", "Variables",
    "Sorts the records of array variables by up to three keys and reorders further arrays to match.",
    "Sort_Variables.php", kInputs, kOutputs, &createModule<SortVariablesCore>};

}  // namespace oc::modules
