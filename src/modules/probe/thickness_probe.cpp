// Thickness_Probe: measures the thickness between edge pairs along probe lines.
#include "core/module_definition.h"
#include "core/option_tables.h"
#include "image/markers.h"
#include "modules/definitions.h"

namespace oc::modules {

// Declares nothing beyond what it inherits virtually from ModuleCore.
class ThicknessProbeCore final : public virtual ModuleCore {};

namespace {
// catalogText joins its pieces at compile time. It splices the shared color and marker-shape
// option lists into the option fields of color_index and shape_index, and the pieces around each
// list supply the leading name and type and the trailing label, group and description. Points 1
// and 2 span the first probe line and points 3 and 4 the last, with num_probes lines spread
// between them.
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
    "smooth_line,int,,Smooth Line,Thickness,The half-width in pixels of the smoothing applied before edges are found\n"
    "object_count,int,,Object Count,Thickness,The most objects measured on each probe line\n"
    "edge_threshold,int,,Edge Threshold,Thickness,The strength an edge needs to bound an object\n"
    "measure_index,list,0:Maximum;1:Average;2:Minimum,Measure,Thickness,Which thickness of the probe lines is reported\n");
// PROBED_THICKNESS is a single float, reduced over the probe lines as measure_index selects: 0 for
// maximum, 1 for average, 2 for minimum.
constexpr const char* kOutputs =
    "PROBED_THICKNESS,float,,Probed Thickness,Results,The thickness measured between edge pairs\n"
    "PROBED_THICKNESS_COUNT,int,,Probed Thickness Count,Results,The number of thicknesses measured\n";
}  // namespace

// kInputs is a catalogText result rather than a plain string, so its c_str() is passed where the
// other modules pass a literal.
extern const ModuleDefinition ThicknessProbeCoreDefinition = {
    "ThicknessProbeCore", "Analysis",
    "Measures the thickness of objects between pairs of edges along probe lines.",
    "Thickness_Probe.php", kInputs.c_str(), kOutputs, &createModule<ThicknessProbeCore>};

}  // namespace oc::modules
