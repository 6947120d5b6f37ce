// If_Statement: tests up to four joined conditions on variables so that a pipeline can branch.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class IfStatementCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "variable_1,text,,Variable,Condition 1,The name of the variable tested by condition 1\n"
    "comparison_1,list,1:equals;2:not equals;3:greater;4:greater than or equal;5:less than;6:less than or equal;7:contains;8:not contains;9:is within;10:is not within;11:endswith;12:not endswith;13:startswith;14:not startswith;15:is null;16:is not null;17:is a multiple of;18:is not a multiple of,Comparison,Condition 1,How the variable is compared with the value\n"
    "comparison_type_1,list,1:text;2:case sensitive;3:integer;4:float;5:date;6:hexadecimal,Comparison Type,Condition 1,How the variable and the value are read before they are compared\n"
    "value_1,text,,Value,Condition 1,The value to compare with: a number, text, a variable name, an [expression] or a time such as [Now] or [5 min ago]\n"
    "join_1,int,0;2,Join,Condition 1,How condition 2 joins the result so far: 0 not used, 1 AND, 2 OR\n"
    "variable_2,text,,Variable,Condition 2,The name of the variable tested by condition 2\n"
    "comparison_2,list,1:equals;2:not equals;3:greater;4:greater than or equal;5:less than;6:less than or equal;7:contains;8:not contains;9:is within;10:is not within;11:endswith;12:not endswith;13:startswith;14:not startswith;15:is null;16:is not null;17:is a multiple of;18:is not a multiple of,Comparison,Condition 2,How the variable is compared with the value\n"
    "comparison_type_2,list,1:text;2:case sensitive;3:integer;4:float;5:date;6:hexadecimal,Comparison Type,Condition 2,How the variable and the value are read before they are compared\n"
    "value_2,text,,Value,Condition 2,The value to compare with: a number, text, a variable name, an [expression] or a time such as [Now] or [5 min ago]\n"
    "join_2,int,0;2,Join,Condition 2,How condition 3 joins the result so far: 0 not used, 1 AND, 2 OR\n"
    "variable_3,text,,Variable,Condition 3,The name of the variable tested by condition 3\n"
    "comparison_3,list,1:equals;2:not equals;3:greater;4:greater than or equal;5:less than;6:less than or equal;7:contains;8:not contains;9:is within;10:is not within;11:endswith;12:not endswith;13:startswith;14:not startswith;15:is null;16:is not null;17:is a multiple of;18:is not a multiple of,Comparison,Condition 3,How the variable is compared with the value\n"
    "comparison_type_3,list,1:text;2:case sensitive;3:integer;4:float;5:date;6:hexadecimal,Comparison Type,Condition 3,How the variable and the value are read before they are compared\n"
    "value_3,text,,Value,Condition 3,The value to compare with: a number, text, a variable name, an [expression] or a time such as [Now] or [5 min ago]\n"
    "join_3,int,0;2,Join,Condition 3,How condition 4 joins the result so far: 0 not used, 1 AND, 2 OR\n"
    "variable_4,text,,Variable,Condition 4,The name of the variable tested by condition 4\n"
    "comparison_4,list,1:equals;2:not equals;3:greater;4:greater than or equal;5:less than;6:less than or equal;7:contains;8:not contains;9:is within;10:is not within;11:endswith;12:not endswith;13:startswith;14:not startswith;15:is null;16:is not null;17:is a multiple of;18:is not a multiple of,Comparison,Condition 4,How the variable is compared with the value\n"
    "comparison_type_4,list,1:text;2:case sensitive;3:integer;4:float;5:date;6:hexadecimal,Comparison Type,Condition 4,How the variable and the value are read before they are compared\n"
    "value_4,text,,Value,Condition 4,The value to compare with: a number, text, a variable name, an [expression] or a time such as [Now] or [5 min ago]\n"
    "has_else,bool,0:No else;1:Has else,Has Else,Options,The statement is followed by an else branch for the pipeline runner\n"
    "is_latch,bool,0:Level;1:Latch,Latch,Options,Hold only on the pass where the condition becomes true, and re-arm once it is false\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition IfStatementCoreDefinition = {
    "IfStatementCore", "Statements",
    "Tests up to four conditions on variables and runs the enclosed modules only when the joined result holds.",
    "If_Statement.php", kInputs, kOutputs, &createModule<IfStatementCore>};

}  // namespace oc::modules
