// Point_Cloud: turns a depth image into a cloud of three-dimensional points and shows it from a chosen view.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// ModuleCore supplies every member; none is added.
class PointCloudCore final : public virtual ModuleCore {};

namespace {
// depth_scale turns intensity steps into distance, so with 0.5 an intensity of 200 lies 100 units
// away; step 4 keeps every fourth pixel each way, about one pixel in sixteen, and an empty
// export_file writes nothing.
constexpr const char* kInputs =
    "focal_length,float,1.0;10000.0,Focal Length,Camera,The focal length of the camera in pixels\n"
    "depth_scale,float,0.0;1000.0,Depth Scale,Camera,The distance represented by one intensity step\n"
    "step,int,1;64,Sample Step,Options,Only every nth pixel in each direction becomes a point\n"
    "rotation_x,float,-180.0;180.0,Tilt,View,The rotation of the view about the horizontal axis in degrees\n"
    "rotation_y,float,-180.0;180.0,Turn,View,The rotation of the view about the vertical axis in degrees\n"
    "export_file,text,,Export File,Options,A file the points are written to as text; nothing is written when empty\n";
// Only a point count is published; the points themselves go to export_file or to the shown view.
constexpr const char* kOutputs =
    "POINT_CLOUD_COUNT,int,,Point Count,Results,The number of points in the cloud\n";
}  // namespace

extern const ModuleDefinition PointCloudCoreDefinition = {
    "PointCloudCore", "Point Features",
    "Turns a depth image into a cloud of three-dimensional points and shows it from a chosen view.",
    "Point_Cloud.php", kInputs, kOutputs, &createModule<PointCloudCore>};

}  // namespace oc::modules
