// Pseudo_Color: maps gray intensities to a color scale so that small differences become visible.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class PseudoColorCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "palette,list,0:Rainbow;1:Heat;2:Jet;3:Ocean;4:Custom,Palette,Options,The color scale used\n"
    "start_color,text,,Start Color,Custom,The color of black when the custom palette is chosen\n"
    "end_color,text,,End Color,Custom,The color of white when the custom palette is chosen\n"
    "reverse,bool,0:Normal;1:Reversed,Direction,Options,Whether the color scale runs backwards\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition PseudoColorCoreDefinition = {
    "PseudoColorCore", "Colors",
    "Maps gray intensities to a color scale so that small differences become visible.",
    "Pseudo_Color.php", kInputs, kOutputs, &createModule<PseudoColorCore>};

}  // namespace oc::modules
