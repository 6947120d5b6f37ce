// GrassFire: burns inward from the edges of each white region and shades every pixel by the step at which the fire reaches it.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class GrassFireCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "connectivity,list,4:4 Neighbors;8:8 Neighbors,Connectivity,Options,Which neighbors the fire spreads to\n"
    "step,int,1;255,Step,Options,The intensity added for each step of the fire\n"
    "start_from,list,0:Black Pixels;1:Image Border,Start From,Options,Where the fire starts\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition GrassFireCoreDefinition = {
    "GrassFireCore", "Filters",
    "Burns inward from the edges of each white region and shades every pixel by the step at which the fire reaches it.",
    "GrassFire.php", kInputs, kOutputs, &createModule<GrassFireCore>};

}  // namespace oc::modules
