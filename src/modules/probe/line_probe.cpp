// Line_Probe: fits straight lines to edges found along probe lines.
#include "core/module_definition.h"
#include "core/option_tables.h"
#include "image/markers.h"
#include "modules/definitions.h"

namespace oc::modules {

// Empty body; all its behavior is inherited from ModuleCore.
class LineProbeCore final : public virtual ModuleCore {};

namespace {
// Assembled at compile time from literals and the shared color and marker shape tables, so those
// choices match the other probe modules that use them. The probe area uses the same four-corner
// layout as Edge_Probe: point 1 to point 2 is the first probe line and point 3 to point 4 the
// last. A relative_threshold of 25 with a strongest line of 80 requires 20 from the rest.
// size_index 22 gives 100.
constexpr auto kInputs = catalogText(
    "color_index,list,", kColorOptionsWithNone, ",Color,Display,The color of the markers and probe lines; none draws nothing\n"
    "shape_index,list,", kMarkerShapeOptionsWithNone, ",Shape,Display,The marker shape drawn at each result\n"
    "size_index,int,,Size,Display,The indicator size: 0 to 15 are pixels, 16 to 21 give 20 to 45, 22 and above give 100, 200 and so on\n"
    "use_origin,bool,0:no;1:yes,Use Origin,Options,Move and turn the probe with ORIGIN_X, ORIGIN_Y and ORIGIN_ANGLE (as published by Origin_Probe)\n"
    "num_probes,int,,Number Of Probes,Options,The number of probe lines spread across the probe area\n"
    "point_1_x,int,,Point 1 X,Points,The x coordinate of corner 1 of the probe area (start of the first probe line)\n"
    "point_1_y,int,,Point 1 Y,Points,The y coordinate of corner 1 of the probe area (start of the first probe line)\n"
    "point_2_x,int,,Point 2 X,Points,The x coordinate of corner 2 of the probe area (end of the first probe line)\n"
    "point_2_y,int,,Point 2 Y,Points,The y coordinate of corner 2 of the probe area (end of the first probe line)\n"
    "point_3_x,int,,Point 3 X,Points,The x coordinate of corner 3 of the probe area (start of the last probe line)\n"
    "point_3_y,int,,Point 3 Y,Points,The y coordinate of corner 3 of the probe area (start of the last probe line)\n"
    "point_4_x,int,,Point 4 X,Points,The x coordinate of corner 4 of the probe area (end of the last probe line)\n"
    "point_4_y,int,,Point 4 Y,Points,The y coordinate of corner 4 of the probe area (end of the last probe line)\n"
    "smooth_line,int,,Smooth Line,Lines,How much the edge points are smoothed before lines are fitted\n"
    "line_count,int,,Line Count,Lines,The most lines reported\n"
    "line_threshold,int,,Line Threshold,Lines,The edge strength a point needs to take part in a line\n"
    "relative_threshold,int,0;100,Relative Threshold,Lines,The percentage of the strongest line that weaker lines must reach; 0 switches the test off\n"
    "isolation,int,,Isolation,Lines,The half-width in pixels of the window in which an edge must be the strongest\n");
// PROBED_LINES packs four floats per line (x1 y1 x2 y2), so three lines give 12 values and a
// PROBED_LINES_COUNT of 3. PROBED_LINES_POINTS packs two floats per edge point.
constexpr const char* kOutputs =
    "PROBED_LINES,float_array,,Probed Lines,Results,The x1 y1 x2 y2 end points of each line found\n"
    "PROBED_LINES_POINTS,float_array,,Probed Lines Points,Results,The x y pairs of the edge points found on the probe lines\n"
    "PROBED_LINES_COUNT,int,,Probed Lines Count,Results,The number of lines found\n";
}  // namespace

// The pointer from c_str() stays valid because kInputs has static storage duration. extern exposes
// the definition to other files.
extern const ModuleDefinition LineProbeCoreDefinition = {
    "LineProbeCore", "Matching",
    "Finds straight lines from the edges found along probe lines inside a four-point area.",
    "Line_Probe.php", kInputs.c_str(), kOutputs, &createModule<LineProbeCore>};

}  // namespace oc::modules
