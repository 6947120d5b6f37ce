// Flood_Fill: fills the connected area of similar color around a seed point with a new color.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class FloodFillCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "x,int,,X,Seed,The x coordinate of the seed point\n"
    "y,int,,Y,Seed,The y coordinate of the seed point\n"
    "tolerance,int,0;255,Tolerance,Options,The largest color difference that still belongs to the filled area\n"
    "fill_color,text,,Fill Color,Options,The color written into the filled area\n"
    "connectivity,list,4:4 Neighbors;8:8 Neighbors,Connectivity,Options,Which neighboring pixels connect the area\n";
constexpr const char* kOutputs =
    "FILLED_PIXELS,int,,Filled Pixels,Results,The number of pixels filled\n";
}  // namespace

extern const ModuleDefinition FloodFillCoreDefinition = {
    "FloodFillCore", "Colors",
    "Fills the connected area of similar color around a seed point with a new color.",
    "Flood_Fill.php", kInputs, kOutputs, &createModule<FloodFillCore>};

}  // namespace oc::modules
