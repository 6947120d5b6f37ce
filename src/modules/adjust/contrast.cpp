// Contrast: increases or decreases the contrast of the image around a chosen midpoint.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Has no members of its own: all of its behaviour comes from ModuleCore, and the definition below
// creates it through createModule.
class ContrastCore final : public virtual ModuleCore {};

namespace {
// One input per line, as name, type, range or options, caption, group and description; the channel
// mask options are bits 1, 2 and 4, so they can be combined.
constexpr const char* kInputs =
    "contrast,int,-100;100,Contrast,Options,The contrast change in percent; negative values reduce contrast\n"
    "midpoint,int,0;255,Midpoint,Options,The intensity that stays fixed while the contrast changes\n"
    "channels,mask,1:Red;2:Green;4:Blue,Channels,Options,The color channels that are changed\n"
    "automatic,bool,0:Manual;1:Automatic,Automatic,Options,Whether the intensities are stretched to the full range instead\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ContrastCoreDefinition = {
    "ContrastCore", "Adjust",
    "Increases or decreases the contrast of the image around a chosen midpoint.",
    "Contrast.php", kInputs, kOutputs, &createModule<ContrastCore>};

}  // namespace oc::modules
