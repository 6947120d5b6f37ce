// Bayer_Filter: converts a raw Bayer pattern image from a camera sensor into a full color image.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class BayerCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "pattern,list,0:RGGB;1:GRBG;2:GBRG;3:BGGR,Pattern,Options,The arrangement of the color filters on the sensor\n"
    "method,list,0:Nearest;1:Bilinear;2:Edge Aware,Method,Options,How the missing color values are interpolated\n"
    "source_channel,list,0:Red;1:Green;2:Blue,Source Channel,Options,The byte of each pixel that holds the raw sensor value\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition BayerCoreDefinition = {
    "BayerCore", "Filters",
    "Converts a raw Bayer pattern image from a camera sensor into a full color image.",
    "Bayer_Filter.php", kInputs, kOutputs, &createModule<BayerCore>};

}  // namespace oc::modules
