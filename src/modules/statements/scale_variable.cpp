// Scale_Variable: maps a variable from one numeric range into another.
// The choice for an absent source variable is this module's own: "missing_source" writes nothing, the
// destination minimum, its middle or its maximum.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class ScaleVariableCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "source_variable,text,,Source Variable,Options,The name of the variable to scale\n"
    "dest_variable,text,,Destination Variable,Options,The name of the variable that receives the result\n"
    "min_source,float,,Source Minimum,Source Range,The value of the source that maps to the destination minimum\n"
    "max_source,float,,Source Maximum,Source Range,The value of the source that maps to the destination maximum\n"
    "min_dest,float,,Destination Minimum,Destination Range,The lower end of the destination range\n"
    "max_dest,float,,Destination Maximum,Destination Range,The upper end of the destination range\n"
    "invert,bool,0:Normal;1:Inverted,Invert,Options,Map the source range onto the destination range reversed\n"
    "missing_source,list,0:Write Nothing;1:Destination Minimum;2:Destination Middle;3:Destination Maximum,If Source Missing,Options,What is written when the source variable does not exist\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ScaleVariableCoreDefinition = {
    "ScaleVariableCore", "Variables",
    "Maps the value of one variable from a source range into a destination range and stores it in another variable.",
    "Scale_Variable.php", kInputs, kOutputs, &createModule<ScaleVariableCore>};

}  // namespace oc::modules
