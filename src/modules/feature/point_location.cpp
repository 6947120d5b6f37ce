// Point_Location: reports the position of the white pixel selected by a rule, such as the highest or the leftmost.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class PointLocationCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "location,list,0:Highest;1:Lowest;2:Leftmost;3:Rightmost;4:Closest To Center;5:Farthest From Center,Location,Options,Which white pixel is reported\n"
    "threshold,int,0;255,Threshold,Options,The intensity above which a pixel counts as white\n"
    "display,bool,0:Off;1:On,Display,Display,Whether the results are drawn into the image\n";
constexpr const char* kOutputs =
    "POINT_X,int,,Point X,Coordinates,The x coordinate of the selected pixel\n"
    "POINT_Y,int,,Point Y,Coordinates,The y coordinate of the selected pixel\n";
}  // namespace

extern const ModuleDefinition PointLocationCoreDefinition = {
    "PointLocationCore", "Point Features",
    "Reports the position of the white pixel selected by a rule, such as the highest or the leftmost.",
    "Point_Location.php", kInputs, kOutputs, &createModule<PointLocationCore>};

}  // namespace oc::modules
