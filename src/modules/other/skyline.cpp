// Skyline: traces the boundary between the sky and the ground in each image column.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds nothing to ModuleCore.
class SkylineCore final : public virtual ModuleCore {};

namespace {
// tolerance runs 0 to 255: a pixel counts as sky while its color differs from the sky sample by no
// more than this value. smoothing runs 0 to 50.
constexpr const char* kInputs =
    "tolerance,int,0;255,Tolerance,Options,The largest color difference from the sky sample that still counts as sky\n"
    "smoothing,int,0;50,Smoothing,Options,The size of the filter that smooths the boundary\n"
    "result_type,list,0:Line;1:Sky Mask;2:Ground Mask,Result Type,Results,How the boundary is shown\n";
// SKYLINE holds one row per image column, so a 320-column image gives 320 values.
constexpr const char* kOutputs =
    "SKYLINE,int_array,,Skyline,Coordinates,The row of the boundary in each image column\n";
}  // namespace

// extern exposes the definition to other files.
extern const ModuleDefinition SkylineCoreDefinition = {
    "SkylineCore", "Other",
    "Traces the boundary between the sky and the ground in each image column.",
    "Skyline.php", kInputs, kOutputs, &createModule<SkylineCore>};

}  // namespace oc::modules
