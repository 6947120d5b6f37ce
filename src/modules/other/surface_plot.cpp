// Surface_Plot: draws the image intensities as a shaded three-dimensional surface.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds no members to ModuleCore.
class SurfacePlotCore final : public virtual ModuleCore {};

namespace {
// angle spans -180 to 180 degrees and elevation 0 to 90 degrees. A grid_spacing of 10 puts a grid
// line every 10 pixels, and shading stores 0, 1 or 2.
constexpr const char* kInputs =
    "angle,float,-180.0;180.0,Angle,View,The rotation of the surface about the vertical axis in degrees\n"
    "elevation,float,0.0;90.0,Elevation,View,The height of the viewpoint above the surface in degrees\n"
    "height_scale,float,0.0;10.0,Height Scale,Options,How strongly intensity raises the surface\n"
    "grid_spacing,int,1;100,Grid Spacing,Options,The distance in pixels between grid lines\n"
    "shading,list,0:Intensity;1:Height Colors;2:Wire Frame,Shading,Options,How the surface is drawn\n";
// The module declares no output variables.
constexpr const char* kOutputs = "";
}  // namespace

// extern gives this definition external linkage so other files can read it.
extern const ModuleDefinition SurfacePlotCoreDefinition = {
    "SurfacePlotCore", "Other",
    "Draws the image intensities as a shaded three-dimensional surface.",
    "Surface_Plot.php", kInputs, kOutputs, &createModule<SurfacePlotCore>};

}  // namespace oc::modules
