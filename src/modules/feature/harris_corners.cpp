// Harris_Corners: finds interest points with the Harris corner response.
#include "core/module_definition.h"
#include "core/option_tables.h"
#include "image/markers.h"
#include "modules/definitions.h"

namespace oc::modules {

// No members of its own; the module's behaviour is ModuleCore's.
class HarrisCore final : public virtual ModuleCore {};

namespace {
// catalogText takes literal pieces plus the shared lists kColorOptions and
// kMarkerShapeOptionsWithNone, each placed in the options field of its row; threshold and
// size_index leave that field empty. By its text, size_index 16 stands for 20 and 21 for 45, then
// 22 for 100 and 23 for 200.
constexpr auto kInputs = catalogText(
    "threshold,int,,Threshold,Options,A corner's response must exceed this value times 10000\n"
    "isolation,int,1;100,Isolation,Options,The half-width of the window in which a corner must be the strongest\n"
    "use_color,bool,0:no;1:yes,Use Color,Options,Take the gradients from the color channel with the strongest structure instead of from the intensity\n"
    "use_non_maxima,bool,0:no;1:yes,Use Non Maxima,Options,Find corner points; off shows the corner response as a gray image\n"
    "fast_harris,bool,0:no;1:yes,Fast Harris,Options,Use the fast point detector instead of the Harris response\n"
    "harris_corners_array,bool,0:no;1:yes,Create Array,Results,Publish the points as HARRIS_CORNERS\n"
    "color_index,list,", kColorOptions, ",Color,Display,The color of the point markers\n"
    "shape_index,list,", kMarkerShapeOptionsWithNone, ",Shape,Display,The marker shape; none draws nothing\n"
    "size_index,int,,Size,Display,The indicator size: 0 to 15 are pixels, 16 to 21 give 20 to 45, 22 and above give 100, 200 and so on\n");
constexpr const char* kOutputs =
    "HARRIS_CORNERS,int_array,,Harris Corners,Results,X Y array of detected harris points\n";
}  // namespace

// kInputs is the catalogText result rather than a char pointer, so its text reaches the definition
// through c_str().
extern const ModuleDefinition HarrisCoreDefinition = {
    "HarrisCore", "Point Features",
    "Identifies 'interest points' using the Harris corner detector.",
    "Harris_Corners.php", kInputs.c_str(), kOutputs, &createModule<HarrisCore>};

}  // namespace oc::modules
