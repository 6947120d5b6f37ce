// Flicker: removes pixels that switch on and off between frames and keeps the stable white regions.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class FlickerCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "frames,int,2;100,Frames,Options,The number of frames a pixel must stay the same to be kept\n"
    "mode,list,0:Keep Stable;1:Show Flicker,Mode,Options,Whether the stable pixels are kept or the flickering pixels are shown\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition FlickerCoreDefinition = {
    "FlickerCore", "Morphology",
    "Removes pixels that switch on and off between frames and keeps the stable white regions.",
    "Flicker.php", kInputs, kOutputs, &createModule<FlickerCore>};

}  // namespace oc::modules
