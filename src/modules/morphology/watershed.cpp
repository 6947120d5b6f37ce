// Watershed: separates touching objects by flooding from their centers and drawing lines where the floods meet.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class WaterShedCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "surface,list,0:Distance Map;1:Intensity,Flood Surface,Options,The surface that is flooded\n"
    "min_depth,int,0;255,Minimum Depth,Options,The smallest peak height that starts its own region\n"
    "result_type,list,0:Separated Objects;1:Lines Only;2:Colored Regions,Result Type,Results,How the regions are shown\n";
constexpr const char* kOutputs =
    "WATERSHED_COUNT,int,,Region Count,Results,The number of regions found\n";
}  // namespace

extern const ModuleDefinition WaterShedCoreDefinition = {
    "WaterShedCore", "Morphology",
    "Separates touching objects by flooding from their centers and drawing lines where the floods meet.",
    "Watershed.php", kInputs, kOutputs, &createModule<WaterShedCore>};

}  // namespace oc::modules
