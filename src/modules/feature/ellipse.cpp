// Ellipse: fits ellipses to the blobs of the image and reports their centers, axes and angles.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Inherits everything from ModuleCore; the class body is empty.
class EllipseCore final : public virtual ModuleCore {};

namespace {
// max_error is a float row whose range is written with decimals, 0.0;100.0, unlike the int rows;
// min_axis and max_axis each run from 1 to 5000.
constexpr const char* kInputs =
    "min_axis,int,1;5000,Minimum Axis,Options,The shortest axis length in pixels that is reported\n"
    "max_axis,int,1;5000,Maximum Axis,Options,The longest axis length in pixels that is reported\n"
    "max_error,float,0.0;100.0,Maximum Error,Options,The largest mean distance in pixels between a blob outline and its ellipse\n"
    "display,bool,0:Off;1:On,Display,Display,Whether the fitted ellipses are drawn\n"
    "color,text,,Color,Display,The color of the drawn ellipses\n";
// By its description ELLIPSES carries five floats per ellipse, so two ellipses give ten values.
constexpr const char* kOutputs =
    "ELLIPSE_COUNT,int,,Ellipse Count,Results,The number of ellipses found\n"
    "ELLIPSES,float_array,,Ellipses,Coordinates,The center x, center y, major axis, minor axis and angle of each ellipse\n";
}  // namespace

// The last field hands over createModule instantiated for EllipseCore.
extern const ModuleDefinition EllipseCoreDefinition = {
    "EllipseCore", "Matching",
    "Fits ellipses to the blobs of the image and reports their centers, axes and angles.",
    "Ellipse.php", kInputs, kOutputs, &createModule<EllipseCore>};

}  // namespace oc::modules
