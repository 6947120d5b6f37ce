// Peak_Valley_Probe: finds intensity peaks and valleys along a line.
#include "core/module_definition.h"
#include "core/option_tables.h"
#include "image/markers.h"
#include "modules/definitions.h"

namespace oc::modules {

// Empty body; its behavior comes from ModuleCore.
class PeakValleyProbeCore final : public virtual ModuleCore {};

namespace {
// Built at compile time from literals plus the shared color and marker shape tables. A single
// probe line runs from point 1 to point 2. A pv_relative_threshold of 50 with a strongest peak of
// 60 makes the others need 30. detect_type 1 finds peaks only and 2 finds valleys only. An
// isolation of 2 means a peak must be the strongest within 2 pixels on either side.
constexpr auto kInputs = catalogText(
    "color_index,list,", kColorOptionsWithNone, ",Color,Display,The color of the markers and probe lines; none draws nothing\n"
    "shape_index,list,", kMarkerShapeOptionsWithNone, ",Shape,Display,The marker shape drawn at each result\n"
    "size_index,int,,Size,Display,The indicator size: 0 to 15 are pixels, 16 to 21 give 20 to 45, 22 and above give 100, 200 and so on\n"
    "use_origin,bool,0:no;1:yes,Use Origin,Options,Move and turn the probe with ORIGIN_X, ORIGIN_Y and ORIGIN_ANGLE (as published by Origin_Probe)\n"
    "point_1_x,int,,Point 1 X,Points,The x coordinate of the start of the probe line\n"
    "point_1_y,int,,Point 1 Y,Points,The y coordinate of the start of the probe line\n"
    "point_2_x,int,,Point 2 X,Points,The x coordinate of the end of the probe line\n"
    "point_2_y,int,,Point 2 Y,Points,The y coordinate of the end of the probe line\n"
    "smooth_pixels,int,,Smooth Pixels,Peaks,The half-width in pixels of the smoothing applied to the intensities\n"
    "pv_count,int,,Count,Peaks,The most peaks or valleys reported\n"
    "pv_threshold,int,,Threshold,Peaks,How far a peak or valley must rise above or fall below its surroundings\n"
    "isolation,int,,Isolation,Peaks,The half-width in pixels of the window in which a peak or valley must be the strongest\n"
    "pv_relative_threshold,int,0;100,Relative Threshold,Peaks,The percentage of the strongest peak or valley that weaker ones must reach; 0 switches the test off\n"
    "detect_type,list,0:Peaks and Valleys;1:Peaks;2:Valleys,Detect Type,Peaks,Whether peaks, valleys or both are found\n"
    "include_intensity,bool,0:no;1:yes,Include Intensity,Results,Add the intensity of each peak or valley after its coordinates\n");
// include_intensity changes PROBED_PEAK_VALLEY from pairs to triples of x, y and intensity. Three
// results give six values without it and nine with it, so whatever reads the array must know the
// setting to split it correctly.
constexpr const char* kOutputs =
    "PROBED_PEAK_VALLEY_COUNT,int,,Peak Valley Count,Results,The number of peaks and valleys found\n"
    "PROBED_PEAK_VALLEY,float_array,,Peak Valley,Results,The x y pairs of the peaks and valleys found (with Include Intensity also their intensities)\n";
}  // namespace

// kInputs has static storage duration, so the c_str() pointer stays valid. extern exposes the
// definition to other files.
extern const ModuleDefinition PeakValleyProbeCoreDefinition = {
    "PeakValleyProbeCore", "Point Features",
    "Finds intensity peaks or valleys along a probe line.",
    "Peak_Valley_Probe.php", kInputs.c_str(), kOutputs, &createModule<PeakValleyProbeCore>};

}  // namespace oc::modules
