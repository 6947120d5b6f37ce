// Optical_Flow: measures how features move between frames and draws their motion vectors.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds nothing to ModuleCore; every call is served by the inherited code.
class OpticalFlowCore final : public virtual ModuleCore {};

namespace {
// The window_size range is 3 to 63 pixels, max_points 1 to 10000, and min_motion is a float from
// 0.0 to 1000.0 pixels.
constexpr const char* kInputs =
    "max_points,int,1;10000,Maximum Points,Options,The largest number of points tracked\n"
    "window_size,int,3;63,Window Size,Options,The size of the area matched around each point\n"
    "min_motion,float,0.0;1000.0,Minimum Motion,Options,The smallest displacement in pixels that is reported\n"
    "display,list,0:None;1:Vectors;2:Colored Field,Display,Display,How the motion is drawn\n";
// FLOW_VECTORS is a float_array holding four numbers per tracked point, start x, start y, end x,
// end y, and FLOW_MEAN_X and FLOW_MEAN_Y are floats in pixels.
constexpr const char* kOutputs =
    "FLOW_COUNT,int,,Vector Count,Results,The number of points tracked\n"
    "FLOW_MEAN_X,float,,Mean X,Results,The mean horizontal motion in pixels\n"
    "FLOW_MEAN_Y,float,,Mean Y,Results,The mean vertical motion in pixels\n"
    "FLOW_VECTORS,float_array,,Vectors,Coordinates,The start x, start y, end x and end y of each tracked point\n";
}  // namespace

// Files the core in the Transforms group with its .php page; createModule<OpticalFlowCore> is the
// factory.
extern const ModuleDefinition OpticalFlowCoreDefinition = {
    "OpticalFlowCore", "Transforms",
    "Measures how features move between frames and draws their motion vectors.",
    "Optical_Flow.php", kInputs, kOutputs, &createModule<OpticalFlowCore>};

}  // namespace oc::modules
