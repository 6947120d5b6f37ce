// Reception_Quality: rates the quality of a received video signal from its noise, dropped lines and blank frames.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class ReceptionQualityCore final : public virtual ModuleCore {};

namespace {
// The choices fields of noise_threshold and min_quality hold a bound pair, 0;255 and 0;100,
// instead of value:caption pairs.
constexpr const char* kInputs =
    "noise_threshold,int,0;255,Noise Threshold,Options,The difference between neighboring pixels above which a pixel counts as noise\n"
    "min_quality,int,0;100,Minimum Quality,Options,The quality in percent below which a frame counts as bad\n"
    "display,bool,0:Off;1:On,Display,Display,Whether the results are drawn into the image\n";
// By its description, RECEPTION_BAD_FRAMES counts frames since the module started, so it carries
// over between frames rather than resetting each one.
constexpr const char* kOutputs =
    "RECEPTION_QUALITY,int,,Quality,Results,The estimated signal quality in percent\n"
    "RECEPTION_NOISE,float,,Noise,Results,The share of noisy pixels in percent\n"
    "RECEPTION_BAD_FRAMES,int,,Bad Frames,Results,The number of bad frames since the module started\n";
}  // namespace

// Pairs the catalogs above with the createModule<ReceptionQualityCore> factory.
extern const ModuleDefinition ReceptionQualityCoreDefinition = {
    "ReceptionQualityCore", "Analysis",
    "Rates the quality of a received video signal from its noise, dropped lines and blank frames.",
    "Reception_Quality.php", kInputs, kOutputs, &createModule<ReceptionQualityCore>};

}  // namespace oc::modules
