// Perspective: corrects the perspective tilt of a plane seen at an angle.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds no members; ModuleCore provides them.
class PerspectiveCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "tilt,float,,Tilt,Options,The tilt angle to correct\n"
    "direction,list,0:Bottom to Top;1:Top to Bottom;2:Left to Right;3:Right to Left,Direction,Options,The direction in which the plane runs from near to far\n"
    "scale,float,,Scale,Options,The overall scale of the corrected image\n"
    "stretch_x,float,,Stretch X,Options,The horizontal stretch of the corrected image\n"
    "stretch_y,float,,Stretch Y,Options,The vertical stretch of the corrected image\n"
    "transform_x,int,,Transform X,Options,The horizontal shift of the corrected image in pixels\n"
    "transform_y,int,,Transform Y,Options,The vertical shift of the corrected image in pixels\n"
    "grid_size,int,,Grid Size,Display,The spacing of an alignment grid drawn over the result; 0 draws none\n"
    "resample_mode,list,0:Bilinear;1:Pixelated,Resample Mode,Options,How the source pixels are sampled\n"
    "resize_mode,list,0:Keep Current Size;1:Fit Result,Resize Mode,Options,Keep the image size or size the image to hold the whole corrected result\n";
// Declares no outputs.
constexpr const char* kOutputs = "";
}  // namespace

// The factory member builds a PerspectiveCore through createModule.
extern const ModuleDefinition PerspectiveCoreDefinition = {
    "PerspectiveCore", "Transforms",
    "Corrects the perspective tilt of a plane seen at an angle.",
    "Perspective.php", kInputs, kOutputs, &createModule<PerspectiveCore>};

}  // namespace oc::modules
