// Sample_Curve: samples evenly spaced points along the outline of each blob.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Has no members of its own, so all of its behaviour comes from ModuleCore; the definition below
// builds it through createModule<SampleCurveCore>.
class SampleCurveCore final : public virtual ModuleCore {};

namespace {
// Each newline-ended record holds name, type, range, label, group and description. "1;1000" holds
// spacing to 1 through 1000, and "0;50" lets smoothing be 0.
constexpr const char* kInputs =
    "spacing,int,1;1000,Spacing,Options,The distance in pixels between two sampled points\n"
    "max_points,int,1;100000,Maximum Points,Options,The largest number of points reported\n"
    "smoothing,int,0;50,Smoothing,Options,The size of the filter that smooths the outline before sampling\n"
    "display,bool,0:Off;1:On,Display,Display,Whether the results are drawn into the image\n";
// CURVE_POINTS stores an x and a y for each point, so a CURVE_POINT_COUNT of 3 goes with an array
// of 6 ints.
constexpr const char* kOutputs =
    "CURVE_POINT_COUNT,int,,Point Count,Results,The number of points sampled\n"
    "CURVE_POINTS,int_array,,Points,Coordinates,The sampled points as x and y pairs\n";
}  // namespace

// extern gives this const object external linkage, which a const at namespace scope otherwise
// lacks, so other files can refer to it by name.
extern const ModuleDefinition SampleCurveCoreDefinition = {
    "SampleCurveCore", "Point Features",
    "Samples evenly spaced points along the outline of each blob.",
    "Sample_Curve.php", kInputs, kOutputs, &createModule<SampleCurveCore>};

}  // namespace oc::modules
