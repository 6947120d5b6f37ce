// Circle_Probe: finds circles from edges along radial probes.
#include "core/module_definition.h"
#include "core/option_tables.h"
#include "image/markers.h"
#include "modules/definitions.h"

namespace oc::modules {

// Empty body; the probe's behavior comes from ModuleCore.
class CircleProbeCore final : public virtual ModuleCore {};

namespace {
// catalogText joins the literal pieces with the shared option tables at compile time, so the color
// and shape choices stay identical across the probe modules that use the same tables. With
// inner_radius 20 and outer_radius 50, each radial probe covers 30 pixels. A relative_threshold of
// 50 with a strongest circle of strength 80 makes weaker circles need 40. size_index 16 gives 20,
// and 21 gives 45.
constexpr auto kInputs = catalogText(
    "color_index,list,", kColorOptionsWithNone, ",Color,Display,The color of the markers and probe lines; none draws nothing\n"
    "shape_index,list,", kMarkerShapeOptionsWithNone, ",Shape,Display,The marker shape drawn at each result\n"
    "size_index,int,,Size,Display,The indicator size: 0 to 15 are pixels, 16 to 21 give 20 to 45, 22 and above give 100, 200 and so on\n"
    "use_origin,bool,0:no;1:yes,Use Origin,Options,Move and turn the probe with ORIGIN_X, ORIGIN_Y and ORIGIN_ANGLE (as published by Origin_Probe)\n"
    "center_x,int,,Center X,Circle,The x coordinate of the center of the probe area\n"
    "center_y,int,,Center Y,Circle,The y coordinate of the center of the probe area\n"
    "inner_radius,int,,Inner Radius,Circle,Where the radial probes start, in pixels from the center\n"
    "outer_radius,int,,Outer Radius,Circle,Where the radial probes end, in pixels from the center\n"
    "angle_start,float,0.0;360.0,Angle Start,Circle,The angle in degrees of the first radial probe\n"
    "angle_end,float,0.0;360.0,Angle End,Circle,The angle in degrees of the last radial probe\n"
    "num_probes,int,,Number Of Probes,Options,The number of radial probes between the start and end angles\n"
    "smooth_circle,int,,Smooth Circle,Circles,How much the edge points are smoothed before circles are fitted\n"
    "circle_count,int,,Circle Count,Circles,The most circles reported\n"
    "circle_threshold,int,,Circle Threshold,Circles,The edge strength a point needs to take part in a circle\n"
    "relative_threshold,int,0;100,Relative Threshold,Circles,The percentage of the strongest circle that weaker circles must reach; 0 switches the test off\n"
    "isolation,int,,Isolation,Circles,The half-width in pixels of the window in which an edge must be the strongest\n");
// PROBED_CIRCLES packs three floats per circle, so two circles give six values and a
// PROBED_CIRCLES_COUNT of 2. PROBED_CIRCLES_POINTS packs two floats per edge point.
constexpr const char* kOutputs =
    "PROBED_CIRCLES,float_array,,Probed Circles,Results,The center x, center y and radius of each circle found\n"
    "PROBED_CIRCLES_POINTS,float_array,,Probed Circles Points,Results,The x y pairs of the edge points found on the radial probes\n"
    "PROBED_CIRCLES_COUNT,int,,Probed Circles Count,Results,The number of circles found\n";
}  // namespace

// kInputs.c_str() points into a namespace-scope object with static storage duration, so the
// pointer stays valid for the whole program. extern lets other files reach the definition.
extern const ModuleDefinition CircleProbeCoreDefinition = {
    "CircleProbeCore", "Matching",
    "Finds circles from the edges found along radial probes around a center point.",
    "Circle_Probe.php", kInputs.c_str(), kOutputs, &createModule<CircleProbeCore>};

}  // namespace oc::modules
