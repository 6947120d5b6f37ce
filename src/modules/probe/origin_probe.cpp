// Origin_Probe: finds an origin (position and angle) from three edge probes.
#include "core/module_definition.h"
#include "core/option_tables.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds no members to ModuleCore.
class OriginProbeCore final : public virtual ModuleCore {};

namespace {
// Three edge probes, each given as a start and end point: points 1 and 2, 3 and 4, and 5 and 6.
// Only the color table is used, so there is no shape, size or use_origin setting here, unlike the
// other probes. An edge_threshold of 15 admits only edge strengths above 30.
constexpr auto kInputs = catalogText(
    "color_index,list,", kColorOptionsWithNone, ",Color,Display,The color of the probes and the origin marker; none draws nothing\n"
    "point_1_x,int,,Point 1 X,Points,The x coordinate of the start of the first edge probe\n"
    "point_1_y,int,,Point 1 Y,Points,The y coordinate of the start of the first edge probe\n"
    "point_2_x,int,,Point 2 X,Points,The x coordinate of the end of the first edge probe\n"
    "point_2_y,int,,Point 2 Y,Points,The y coordinate of the end of the first edge probe\n"
    "point_3_x,int,,Point 3 X,Points,The x coordinate of the start of the second edge probe\n"
    "point_3_y,int,,Point 3 Y,Points,The y coordinate of the start of the second edge probe\n"
    "point_4_x,int,,Point 4 X,Points,The x coordinate of the end of the second edge probe\n"
    "point_4_y,int,,Point 4 Y,Points,The y coordinate of the end of the second edge probe\n"
    "point_5_x,int,,Point 5 X,Points,The x coordinate of the start of the third edge probe\n"
    "point_5_y,int,,Point 5 Y,Points,The y coordinate of the start of the third edge probe\n"
    "point_6_x,int,,Point 6 X,Points,The x coordinate of the end of the third edge probe\n"
    "point_6_y,int,,Point 6 Y,Points,The y coordinate of the end of the third edge probe\n"
    "edge_threshold,int,,Edge Threshold,Edges,An edge's strength must exceed twice this value\n"
    "detect_edge_type,list,0:Any Change;1:Light to Dark;2:Dark to Light,Edge Type,Edges,Which intensity changes count as edges\n");
// These are exactly the names that the use_origin option of the other probe modules reads, so
// those probes follow this result. ORIGIN_ANGLE is in radians, while Circle_Probe's angle settings
// are in degrees: 90 degrees is about 1.5708 radians.
constexpr const char* kOutputs =
    "ORIGIN_X,float,,Origin X,Results,The x coordinate of the origin found\n"
    "ORIGIN_Y,float,,Origin Y,Results,The y coordinate of the origin found\n"
    "ORIGIN_ANGLE,float,,Origin Angle,Results,The angle of the origin in radians\n";
}  // namespace

// c_str() yields a pointer that stays valid because kInputs has static storage duration. extern
// exposes the definition.
extern const ModuleDefinition OriginProbeCoreDefinition = {
    "OriginProbeCore", "Matching",
    "Finds the position and angle of a part from three edge probes, for other probes to follow.",
    "Origin_Probe.php", kInputs.c_str(), kOutputs, &createModule<OriginProbeCore>};

}  // namespace oc::modules
