// Negative: inverts the colors or only the brightness of the image.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class NegativeCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "invert_luminance,bool,0:All Channels;1:Luminance Only,Invert,Options,Invert only the brightness of each pixel and keep its color\n"
    "border_width,int,,Border Width,Options,Pixels closer than this to the image edge are left unchanged; 0 inverts the whole image\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition NegativeCoreDefinition = {
    "NegativeCore", "Adjust",
    "Inverts the colors of the image.",
    "Negative.php", kInputs, kOutputs, &createModule<NegativeCore>};

}  // namespace oc::modules
