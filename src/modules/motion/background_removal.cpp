// Background_Removal: removes the static background learned over earlier frames so that only moving objects remain.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds no members and overrides nothing, so every call the module gets is handled by ModuleCore as
// inherited; createModule below builds it like any other core.
class BackgroundCore final : public virtual ModuleCore {};

namespace {
// One line per setting, in the order name, type, range or choices, label, group and description;
// ranges read min;max, and list and bool choices are value:Label pairs split by semicolons.
constexpr const char* kInputs =
    "learn_rate,float,0.0;1.0,Learning Rate,Options,How quickly the background model adapts to new frames\n"
    "threshold,int,0;255,Threshold,Options,The smallest difference from the background that counts as foreground\n"
    "learn_frames,int,1;1000,Learning Frames,Options,The number of frames averaged before removal starts\n"
    "result_type,list,0:Foreground;1:White Mask;2:Background,Result Type,Results,What the module shows after processing\n"
    "reset,bool,0:Keep;1:Reset,Reset Background,Options,Set to discard the learned background and start again\n";
// An empty table, so the module lists no result variables.
constexpr const char* kOutputs = "";
}  // namespace

// Binds the class name, the Filters group, the description, the .php page name and both tables to
// createModule<BackgroundCore>, the factory for this core.
extern const ModuleDefinition BackgroundCoreDefinition = {
    "BackgroundCore", "Filters",
    "Removes the static background learned over earlier frames so that only moving objects remain.",
    "Background_Removal.php", kInputs, kOutputs, &createModule<BackgroundCore>};

}  // namespace oc::modules
