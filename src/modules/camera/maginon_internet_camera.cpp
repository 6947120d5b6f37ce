// Maginon_Internet_Camera: reads frames from a Maginon network camera and steers its pan and tilt head.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Declares nothing beyond ModuleCore, so the login, infrared and move settings have no fields
// here.
class MaginonInternetCameraCore final : public virtual ModuleCore {};

namespace {
// Lines follow the name, type, range, label, group, description form; move is a list of six
// commands stored as 0 (Stop) to 5 (Home), and infrared is a 0 or 1 switch.
constexpr const char* kInputs =
    "camera_address,text,,Camera Address,Camera,The host name or IP address of the camera\n"
    "port,int,1;65535,Port,Camera,The HTTP port of the camera\n"
    "username,text,,Username,Login,The user name for the camera login\n"
    "password,text,,Password,Login,The password for the camera login\n"
    "resolution,list,0:320x240;1:640x480,Resolution,Camera,The image size requested from the camera\n"
    "infrared,bool,0:Off;1:On,Infrared,Camera,Whether the infrared lights are switched on\n"
    "move,list,0:Stop;1:Up;2:Down;3:Left;4:Right;5:Home,Move,Head,The movement command sent to the camera head\n";
// This module lists no results.
constexpr const char* kOutputs = "";
}  // namespace

// Ties the type name, category, description, help page and tables to the factory
// createModule<MaginonInternetCameraCore>.
extern const ModuleDefinition MaginonInternetCameraCoreDefinition = {
    "MaginonInternetCameraCore", "Control",
    "Reads frames from a Maginon network camera and steers its pan and tilt head.",
    "Maginon_Internet_Camera.php", kInputs, kOutputs, &createModule<MaginonInternetCameraCore>};

}  // namespace oc::modules
