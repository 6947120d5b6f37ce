// Reduce_Colors: reduces the image to a small palette of its most representative colors.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class ReduceColorsCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "colors,int,2;256,Colors,Options,The number of colors kept\n"
    "method,list,0:Median Cut;1:K Means;2:Uniform,Method,Options,How the palette is chosen\n"
    "dither,bool,0:Off;1:On,Dither,Options,Whether error diffusion softens the color steps\n";
constexpr const char* kOutputs =
    "REDUCED_PALETTE,int_array,,Palette,Results,The kept colors as packed 0xRRGGBB values\n";
}  // namespace

extern const ModuleDefinition ReduceColorsCoreDefinition = {
    "ReduceColorsCore", "Colors",
    "Reduces the image to a small palette of its most representative colors.",
    "Reduce_Colors.php", kInputs, kOutputs, &createModule<ReduceColorsCore>};

}  // namespace oc::modules
