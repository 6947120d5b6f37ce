// Collapse: pushes white pixels toward one side of the image until they pile up, removing the gaps between them.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class CollapseCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "direction,list,0:Down;1:Up;2:Left;3:Right,Direction,Options,The side of the image the pixels are pushed toward\n"
    "threshold,int,0;255,Threshold,Options,The intensity above which a pixel counts as white\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition CollapseCoreDefinition = {
    "CollapseCore", "Morphology",
    "Pushes white pixels toward one side of the image until they pile up, removing the gaps between them.",
    "Collapse.php", kInputs, kOutputs, &createModule<CollapseCore>};

}  // namespace oc::modules
