// Align_Histogram: shifts each color channel so that its histogram lines up with a reference image or with the other channels.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class AlignHistogramCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "reference,text,,Reference Image,Options,The stored image whose histogram is matched; when empty the channels are aligned with each other\n"
    "channels,mask,1:Red;2:Green;4:Blue,Channels,Options,The color channels that are shifted\n"
    "method,list,0:Mean;1:Median;2:Peak,Alignment Point,Options,Which point of each histogram is lined up\n"
    "clip_percent,float,0.0;10.0,Clip Percent,Options,The percentage of darkest and brightest pixels ignored when measuring the histograms\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition AlignHistogramCoreDefinition = {
    "AlignHistogramCore", "Colors",
    "Shifts each color channel so that its histogram lines up with a reference image or with the other channels.",
    "Align_Histogram.php", kInputs, kOutputs, &createModule<AlignHistogramCore>};

}  // namespace oc::modules
