// 3D_Viewer: renders the image as a three-dimensional relief seen from an adjustable viewpoint.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds no members to ModuleCore.
class ThreeDViewerCore final : public virtual ModuleCore {};

namespace {
// Both rotations span -180 to 180 degrees, zoom spans 0.1 to 10 and height_scale 0 to 10. A
// height_scale of 0 leaves the relief flat, because intensity then raises nothing.
constexpr const char* kInputs =
    "rotation_x,float,-180.0;180.0,Tilt,View,The rotation about the horizontal axis in degrees\n"
    "rotation_y,float,-180.0;180.0,Turn,View,The rotation about the vertical axis in degrees\n"
    "zoom,float,0.1;10.0,Zoom,View,The magnification of the rendered scene\n"
    "height_scale,float,0.0;10.0,Height Scale,Options,How strongly pixel intensity raises the surface\n"
    "point_size,int,1;10,Point Size,Options,The size in pixels of each rendered point\n"
    "background,list,0:Black;1:White;2:Gray,Background,Options,The color behind the rendered surface\n";
// The module declares no output variables.
constexpr const char* kOutputs = "";
}  // namespace

// extern makes this definition reachable from other files.
extern const ModuleDefinition ThreeDViewerCoreDefinition = {
    "ThreeDViewerCore", "Other",
    "Renders the image as a three-dimensional relief seen from an adjustable viewpoint.",
    "3D_Viewer.php", kInputs, kOutputs, &createModule<ThreeDViewerCore>};

}  // namespace oc::modules
