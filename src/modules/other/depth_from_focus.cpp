// Depth_From_Focus: builds a depth map from a series of images taken at different focus distances.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds nothing to ModuleCore.
class DepthFromFocusCore final : public virtual ModuleCore {};

namespace {
// frames (2 to 100) sets how many images form one series. Setting reset to 1 starts a new series,
// and result_type picks the depth map (0) or the all-in-focus composite (1).
constexpr const char* kInputs =
    "frames,int,2;100,Frames,Options,The number of images in the focus series\n"
    "window_size,int,1;31,Window Size,Options,The size of the area in which sharpness is measured\n"
    "result_type,list,0:Depth Map;1:All In Focus,Result Type,Results,Whether the depth map or the sharpest composite is shown\n"
    "reset,bool,0:Keep;1:Reset,Reset,Options,Set to start a new focus series\n";
// No output variables are declared.
constexpr const char* kOutputs = "";
}  // namespace

// extern exposes the definition beyond this file.
extern const ModuleDefinition DepthFromFocusCoreDefinition = {
    "DepthFromFocusCore", "Other",
    "Builds a depth map from a series of images taken at different focus distances.",
    "Depth_From_Focus.php", kInputs, kOutputs, &createModule<DepthFromFocusCore>};

}  // namespace oc::modules
