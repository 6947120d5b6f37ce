// Normalize: stretches the intensities of the image to use the full range from black to white.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class NormalizeCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "channels,list,0:Together;1:Each Channel,Channels,Options,Whether the channels are stretched together or each on its own\n"
    "low_clip,float,0.0;50.0,Low Clip,Options,The percentage of darkest pixels that become black\n"
    "high_clip,float,0.0;50.0,High Clip,Options,The percentage of brightest pixels that become white\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition NormalizeCoreDefinition = {
    "NormalizeCore", "Colors",
    "Stretches the intensities of the image to use the full range from black to white.",
    "Normalize.php", kInputs, kOutputs, &createModule<NormalizeCore>};

}  // namespace oc::modules
