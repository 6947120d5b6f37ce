// Ring_Corner: finds corners by testing a ring of pixels around each point for a long arc of different intensity.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Holds nothing of its own over the virtual ModuleCore base.
class RingCornerCore final : public virtual ModuleCore {};

namespace {
// A ring pixel counts as different once its intensity differs by threshold, and min_arc such
// pixels must be contiguous; min_arc goes up to 128 while radius is capped at 20.
constexpr const char* kInputs =
    "radius,int,1;20,Radius,Options,The radius of the ring in pixels\n"
    "threshold,int,0;255,Threshold,Options,The intensity difference at which a ring pixel counts as different\n"
    "min_arc,int,1;128,Minimum Arc,Options,The number of contiguous ring pixels that must differ\n"
    "max_corners,int,1;10000,Maximum Corners,Options,The largest number of corners reported\n"
    "display,bool,0:Off;1:On,Display,Display,Whether the results are drawn into the image\n";
// RING_CORNERS is two ints per corner, their number limited by max_corners.
constexpr const char* kOutputs =
    "RING_CORNER_COUNT,int,,Corner Count,Results,The number of corners found\n"
    "RING_CORNERS,int_array,,Corners,Coordinates,The position of each corner as x and y pairs\n";
}  // namespace

extern const ModuleDefinition RingCornerCoreDefinition = {
    "RingCornerCore", "Point Features",
    "Finds corners by testing a ring of pixels around each point for a long arc of different intensity.",
    "Ring_Corner.php", kInputs, kOutputs, &createModule<RingCornerCore>};

}  // namespace oc::modules
