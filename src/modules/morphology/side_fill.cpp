// Side_Fill: fills from one side of the image up to the first white pixel in each row or column.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class SideFillCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "side,list,0:Top;1:Bottom;2:Left;3:Right,Side,Options,The side of the picture the fill starts from\n"
    "threshold,int,0;255,Threshold,Options,The intensity above which a pixel counts as white\n"
    "fill_value,int,0;255,Fill Value,Options,The intensity written into the filled pixels\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition SideFillCoreDefinition = {
    "SideFillCore", "Morphology",
    "Fills from one side of the image up to the first white pixel in each row or column.",
    "Side_Fill.php", kInputs, kOutputs, &createModule<SideFillCore>};

}  // namespace oc::modules
