// Line_Profile: samples the intensities along a line and publishes them as an array.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Holds no state of its own, so settings and results pass only through the catalogs below.
class LineProfileCore final : public virtual ModuleCore {};

namespace {
// The four coordinates give the two end points of the line, and channel picks the sampled value: 0
// for intensity, or 1 to 3 for red, green or blue.
constexpr const char* kInputs =
    "start_x,int,,Start X,Line,The x coordinate of the start of the line\n"
    "start_y,int,,Start Y,Line,The y coordinate of the start of the line\n"
    "end_x,int,,End X,Line,The x coordinate of the end of the line\n"
    "end_y,int,,End Y,Line,The y coordinate of the end of the line\n"
    "channel,list,0:Intensity;1:Red;2:Green;3:Blue,Channel,Options,The pixel value that is sampled\n"
    "display,bool,0:Off;1:On,Display Graph,Display,Whether the profile is drawn as a graph over the image\n";
// LINE_PROFILE has one entry per sampled pixel, so its length varies with the end points; the
// minimum and maximum come from those samples.
constexpr const char* kOutputs =
    "LINE_PROFILE,int_array,,Profile,Results,The sampled value at each pixel along the line\n"
    "LINE_PROFILE_MIN,int,,Minimum,Results,The smallest sampled value\n"
    "LINE_PROFILE_MAX,int,,Maximum,Results,The largest sampled value\n";
}  // namespace

// The extern keyword keeps this definition visible to other files.
extern const ModuleDefinition LineProfileCoreDefinition = {
    "LineProfileCore", "Analysis",
    "Samples the intensities along a line and publishes them as an array.",
    "Line_Profile.php", kInputs, kOutputs, &createModule<LineProfileCore>};

}  // namespace oc::modules
