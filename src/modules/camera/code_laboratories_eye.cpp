// Code_Laboratories_Eye: captures frames from a PlayStation Eye camera through the CL-Eye driver.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds no members or constructor, so gain, exposure and the other settings are not stored in
// fields of its own; all behaviour comes from ModuleCore.
class CLEyeCore final : public virtual ModuleCore {};

namespace {
// The number before each ':' is the stored value, not a position: frame_rate choice 60:60 fps
// stores 60, while resolution 1:640x480 stores 1; gain ranges 0;79 and exposure 0;511.
constexpr const char* kInputs =
    "camera_index,int,0;15,Camera,Camera,The index of the camera when several are connected\n"
    "resolution,list,0:320x240;1:640x480,Resolution,Camera,The frame size captured\n"
    "frame_rate,list,15:15 fps;30:30 fps;60:60 fps;75:75 fps;125:125 fps,Frame Rate,Camera,The frames per second requested from the camera\n"
    "color_mode,list,0:Color;1:Grayscale,Color Mode,Camera,Whether frames are captured in color or in gray\n"
    "auto_gain,bool,0:Manual;1:Automatic,Auto Gain,Exposure,Whether the camera sets its gain itself\n"
    "gain,int,0;79,Gain,Exposure,The gain used when automatic gain is off\n"
    "auto_exposure,bool,0:Manual;1:Automatic,Auto Exposure,Exposure,Whether the camera sets its exposure itself\n"
    "exposure,int,0;511,Exposure,Exposure,The exposure used when automatic exposure is off\n";
// No result variables are listed for this module.
constexpr const char* kOutputs = "";
}  // namespace

// Gives the type name, category, description, help page, both tables and the factory that creates
// a CLEyeCore.
extern const ModuleDefinition CLEyeCoreDefinition = {
    "CLEyeCore", "Control",
    "Captures frames from a PlayStation Eye camera through the CL-Eye driver.",
    "Code_Laboratories_Eye.php", kInputs, kOutputs, &createModule<CLEyeCore>};

}  // namespace oc::modules
