// Mask: keeps the pixels where a stored mask image is white and blackens the rest.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class MaskCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "mask_image,text,,Mask Image,Options,The stored image used as mask\n"
    "invert,bool,0:Keep White Areas;1:Keep Black Areas,Invert,Options,Whether the mask is inverted\n"
    "fill_color,text,,Fill Color,Options,The color written into the masked-out pixels\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition MaskCoreDefinition = {
    "MaskCore", "Other",
    "Keeps the pixels where a stored mask image is white and blackens the rest.",
    "Mask.php", kInputs, kOutputs, &createModule<MaskCore>};

}  // namespace oc::modules
