// Normalize_Color: removes the effect of lighting strength by scaling every pixel to the same brightness, keeping only its chromaticity.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class ColorNormalizeCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "brightness,int,1;255,Brightness,Options,The intensity every pixel is scaled to\n"
    "dark_threshold,int,0;255,Dark Threshold,Options,Pixels darker than this become black instead of being scaled\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ColorNormalizeCoreDefinition = {
    "ColorNormalizeCore", "Colors",
    "Removes the effect of lighting strength by scaling every pixel to the same brightness, keeping only its chromaticity.",
    "Normalize_Color.php", kInputs, kOutputs, &createModule<ColorNormalizeCore>};

}  // namespace oc::modules
