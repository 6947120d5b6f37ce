// Stabilize: removes camera shake by moving each frame to cancel its motion relative to earlier frames.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds nothing to ModuleCore; the inherited code handles each call.
class StabilizeCore final : public virtual ModuleCore {};

namespace {
// The smoothing range starts at 1 frame; allow_rotation is a bool whose two labels name the motion
// corrected, and fill is a list of two choices.
constexpr const char* kInputs =
    "max_shift,int,0;500,Maximum Shift,Options,The largest correction in pixels\n"
    "smoothing,int,1;100,Smoothing,Options,The number of frames over which intended camera motion is averaged\n"
    "allow_rotation,bool,0:Translation Only;1:Translation And Rotation,Motion,Options,Whether rotation is corrected as well\n"
    "fill,list,0:Black;1:Previous Frame,Fill,Options,How the area uncovered by the correction is filled\n";
// Both corrections are floats in pixels, one per axis.
constexpr const char* kOutputs =
    "STABILIZE_X,float,,Shift X,Results,The horizontal correction applied in pixels\n"
    "STABILIZE_Y,float,,Shift Y,Results,The vertical correction applied in pixels\n";
}  // namespace

// Files the core in the Transforms group with its .php page and createModule<StabilizeCore> as the
// factory.
extern const ModuleDefinition StabilizeCoreDefinition = {
    "StabilizeCore", "Transforms",
    "Removes camera shake by moving each frame to cancel its motion relative to earlier frames.",
    "Stabilize.php", kInputs, kOutputs, &createModule<StabilizeCore>};

}  // namespace oc::modules
