// Non_Maxima_Supression: keeps only the pixels that are brighter than their neighbors and blackens the rest.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class NonMaximaCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "window_size,int,3;31,Window Size,Options,The size of the neighborhood a pixel is compared with\n"
    "threshold,int,0;255,Threshold,Options,The smallest value a kept maximum may have\n"
    "along_gradient,bool,0:All Directions;1:Gradient Direction,Compare,Options,Whether a pixel is compared with all neighbors or only across the edge\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition NonMaximaCoreDefinition = {
    "NonMaximaCore", "Filters",
    "Keeps only the pixels that are brighter than their neighbors and blackens the rest.",
    "Non_Maxima_Supression.php", kInputs, kOutputs, &createModule<NonMaximaCore>};

}  // namespace oc::modules
