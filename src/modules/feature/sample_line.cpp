// Sample_Line: reports the points where a line crosses the edges of white regions.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Empty body, like every module class shown here; ModuleCore, its virtual base, supplies every
// member.
class SampleLineCore final : public virtual ModuleCore {};

namespace {
// The four line endpoints have an empty range field, so no bounds are declared for them.
// threshold, by contrast, is held to 0 through 255.
constexpr const char* kInputs =
    "start_x,int,,Start X,Line,The x coordinate of the start of the line\n"
    "start_y,int,,Start Y,Line,The y coordinate of the start of the line\n"
    "end_x,int,,End X,Line,The x coordinate of the end of the line\n"
    "end_y,int,,End Y,Line,The y coordinate of the end of the line\n"
    "threshold,int,0;255,Threshold,Options,The intensity above which a pixel counts as white\n"
    "display,bool,0:Off;1:On,Display,Display,Whether the results are drawn into the image\n";
// The crossings are listed as x, y pairs in order along the line, so two crossings give a count of
// 2 and four ints.
constexpr const char* kOutputs =
    "LINE_POINT_COUNT,int,,Point Count,Results,The number of crossings found\n"
    "LINE_POINTS,int_array,,Points,Coordinates,The crossings as x and y pairs in order along the line\n";
}  // namespace

// The category "Point Features" is shared with Sample_Curve and Vanishing_Point. The last member
// is the factory that creates a SampleLineCore.
extern const ModuleDefinition SampleLineCoreDefinition = {
    "SampleLineCore", "Point Features",
    "Reports the points where a line crosses the edges of white regions.",
    "Sample_Line.php", kInputs, kOutputs, &createModule<SampleLineCore>};

}  // namespace oc::modules
