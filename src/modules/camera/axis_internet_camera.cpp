// Axis_Internet_Camera: reads frames from an Axis network camera over HTTP and can steer its pan and tilt head.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// An empty final class that adds nothing to ModuleCore, so none of the camera, login or head
// settings below is read by code of its own.
class AxisInternetCameraCore final : public virtual ModuleCore {};

namespace {
// A text setting leaves the range field empty; port takes whole numbers 1;65535, while pan and
// tilt use float ranges such as -180.0;180.0; resolution offers four choices numbered 0 to 3.
constexpr const char* kInputs =
    "camera_address,text,,Camera Address,Camera,The host name or IP address of the camera\n"
    "port,int,1;65535,Port,Camera,The HTTP port of the camera\n"
    "username,text,,Username,Login,The user name for the camera login\n"
    "password,text,,Password,Login,The password for the camera login\n"
    "resolution,list,0:320x240;1:640x480;2:1280x720;3:1920x1080,Resolution,Camera,The image size requested from the camera\n"
    "compression,int,0;100,Compression,Camera,The JPEG compression level requested from the camera\n"
    "pan,float,-180.0;180.0,Pan,Head,The pan position in degrees sent to cameras with a motorized head\n"
    "tilt,float,-90.0;90.0,Tilt,Head,The tilt position in degrees sent to cameras with a motorized head\n";
// An empty table: the module lists no result variables.
constexpr const char* kOutputs = "";
}  // namespace

// extern keeps this const definition visible to other files; the help page and the factory
// createModule<AxisInternetCameraCore> complete the entry.
extern const ModuleDefinition AxisInternetCameraCoreDefinition = {
    "AxisInternetCameraCore", "Control",
    "Reads frames from an Axis network camera over HTTP and can steer its pan and tilt head.",
    "Axis_Internet_Camera.php", kInputs, kOutputs, &createModule<AxisInternetCameraCore>};

}  // namespace oc::modules
