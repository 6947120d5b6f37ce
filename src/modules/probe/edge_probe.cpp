// Edge_Probe: finds edges along probe lines laid over the image.
#include "core/module_definition.h"
#include "core/option_tables.h"
#include "image/markers.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds no members; its behavior comes from ModuleCore.
class EdgeProbeCore final : public virtual ModuleCore {};

namespace {
// Built at compile time from literals and the shared color and shape tables. The four corners fix
// the probe area: the first probe line runs from point 1 to point 2 and the last from point 3 to
// point 4, with num_probes lines spread between them. A precision of 4 on a 100-pixel line takes
// 400 samples. An edge_threshold of 20 admits only strengths above 40, so a strength of exactly 40
// fails. An isolation of 3 means an edge must be the strongest within 3 pixels on either side.
// detect_edge_type stores 0, 1 or 2.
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
    "precision,int,,Precision,Edges,Samples taken per pixel along a probe line\n"
    "edge_count,int,,Edge Count,Edges,The most edges kept on each probe line\n"
    "edge_threshold,int,,Edge Threshold,Edges,An edge's strength must exceed twice this value\n"
    "relative_threshold,int,0;100,Relative Threshold,Edges,The percentage of the strongest edge that weaker edges must reach; 0 switches the test off\n"
    "isolation,int,,Isolation,Edges,The half-width in pixels of the window in which an edge must be the strongest\n"
    "smooth_edge,int,,Smooth Edge,Edges,The half-width in pixels of the smoothing applied before edges are found\n"
    "detect_edge_type,list,0:Any Change;1:Light to Dark;2:Dark to Light,Edge Type,Edges,Which intensity changes count as edges\n");
// The output names depend on the number of probe lines. With one line, results go to PROBED_EDGES,
// PROBED_EDGES_COUNT and PROBED_EDGES_DISTANCE; with several, each line appends an underscore and
// its number. The min and max intensities cover all lines together. MIN_DISTANCE and MAX_DISTANCE
// skip lines with fewer than two edges, because a single edge has no spread.
constexpr const char* kOutputs =
    "PROBED_EDGES,float_array,,Probed Edges,Results,The x y pairs of the edges found, strongest first; with several probe lines each line publishes PROBED_EDGES_ followed by its number instead\n"
    "PROBED_EDGES_COUNT,int,,Probed Edges Count,Results,The number of edges found (PROBED_EDGES_COUNT_ and the line number with several probe lines)\n"
    "PROBED_EDGES_DISTANCE,float,,Probed Edges Distance,Results,The spread of the edges found (PROBED_EDGES_DISTANCE_ and the line number with several probe lines)\n"
    "PROBED_EDGES_MIN_INTENSITY,int,,Min Intensity,Results,The lowest intensity sampled on all probe lines\n"
    "PROBED_EDGES_MAX_INTENSITY,int,,Max Intensity,Results,The highest intensity sampled on all probe lines\n"
    "PROBED_EDGES_MAX_DISTANCE,float,,Max Distance,Results,The largest edge spread of the probe lines with two or more edges\n"
    "PROBED_EDGES_MIN_DISTANCE,float,,Min Distance,Results,The smallest edge spread of the probe lines with two or more edges\n";
}  // namespace

// c_str() points into kInputs, an object with static storage duration, so the pointer stays valid.
// extern gives the definition external linkage.
extern const ModuleDefinition EdgeProbeCoreDefinition = {
    "EdgeProbeCore", "Edges",
    "Probes points along a line looking for edges that can then be further analyzed.",
    "Edge_Probe.php", kInputs.c_str(), kOutputs, &createModule<EdgeProbeCore>};

}  // namespace oc::modules
