// Moravec_Points: detects interest points where the image changes strongly in every direction.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Nothing beyond ModuleCore is declared here.
class MoravecCore final : public virtual ModuleCore {};

namespace {
// window_size runs from 3 to 15 and threshold from 0 to 100000 by their ranges; a min_distance of
// 0 sets no spacing between points, and max_points caps the count reported.
constexpr const char* kInputs =
    "window_size,int,3;15,Window Size,Options,The size of the window compared with its shifted copies\n"
    "threshold,int,0;100000,Threshold,Options,The smallest corner response that is reported\n"
    "min_distance,int,0;100,Minimum Distance,Options,The smallest distance between two reported points\n"
    "max_points,int,1;10000,Maximum Points,Options,The largest number of points reported\n"
    "display,bool,0:Off;1:On,Display,Display,Whether the results are drawn into the image\n";
// MORAVEC_POINTS holds x and y pairs, so its length is twice MORAVEC_COUNT, for example 8 values
// for 4 points.
constexpr const char* kOutputs =
    "MORAVEC_COUNT,int,,Point Count,Results,The number of points found\n"
    "MORAVEC_POINTS,int_array,,Points,Coordinates,The position of each point as x and y pairs\n";
}  // namespace

extern const ModuleDefinition MoravecCoreDefinition = {
    "MoravecCore", "Point Features",
    "Detects interest points where the image changes strongly in every direction.",
    "Moravec_Points.php", kInputs, kOutputs, &createModule<MoravecCore>};

}  // namespace oc::modules
