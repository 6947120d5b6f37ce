// Marker: stores the current image under a name so that later modules can use it.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class MarkerCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "image_name,text,,Image Name,Options,The name under which the current image is stored\n"
    "also_source,bool,0:No;1:Yes,Also Source,Options,Whether the image also replaces the Source image\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition MarkerCoreDefinition = {
    "MarkerCore", "Other",
    "Stores the current image under a name so that later modules can use it.",
    "Marker.php", kInputs, kOutputs, &createModule<MarkerCore>};

}  // namespace oc::modules
