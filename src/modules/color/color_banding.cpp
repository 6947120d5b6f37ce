// Color_Banding: divides the intensities into a number of bands and paints each band with its own color.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class ColorBandingCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "bands,int,2;64,Bands,Options,The number of intensity bands\n"
    "palette,list,0:Rainbow;1:Grayscale;2:Heat;3:Alternating,Palette,Options,The colors given to the bands\n"
    "channel,list,0:Intensity;1:Red;2:Green;3:Blue,Channel,Options,The pixel value that is divided into bands\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ColorBandingCoreDefinition = {
    "ColorBandingCore", "Colors",
    "Divides the intensities into a number of bands and paints each band with its own color.",
    "Color_Banding.php", kInputs, kOutputs, &createModule<ColorBandingCore>};

}  // namespace oc::modules
