// GenICam: captures frames from GigE Vision and USB3 Vision cameras through the GenICam interface.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// A final class with no members of its own that inherits everything from ModuleCore; none of the
// settings below is bound here.
class GenICamCore final : public virtual ModuleCore {};

namespace {
// camera_id is text, so its range field is empty; width and height range over 0;10000,
// trigger_mode offers three choices 0 to 2, and exposure_time and gain are float ranges.
constexpr const char* kInputs =
    "camera_id,text,,Camera,Camera,The serial number or user name of the camera; the first camera found when empty\n"
    "pixel_format,list,0:Mono8;1:RGB8;2:BayerRG8;3:BayerGB8,Pixel Format,Camera,The pixel format requested from the camera\n"
    "width,int,0;10000,Width,Camera,The width of the captured region; 0 uses the full sensor\n"
    "height,int,0;10000,Height,Camera,The height of the captured region; 0 uses the full sensor\n"
    "trigger_mode,list,0:Free Running;1:Software;2:Hardware,Trigger,Camera,What starts the capture of a frame\n"
    "timeout,int,0;60000,Timeout,Camera,The time in milliseconds to wait for a frame\n"
    "exposure_time,float,1.0;10000000.0,Exposure Time,Exposure,The exposure time in microseconds\n"
    "gain,float,0.0;48.0,Gain,Exposure,The gain in decibels\n";
// The result table is empty.
constexpr const char* kOutputs = "";
}  // namespace

// extern gives the const definition external linkage; createModule<GenICamCore> is the factory it
// hands out.
extern const ModuleDefinition GenICamCoreDefinition = {
    "GenICamCore", "Control",
    "Captures frames from GigE Vision and USB3 Vision cameras through the GenICam interface.",
    "GenICam.php", kInputs, kOutputs, &createModule<GenICamCore>};

}  // namespace oc::modules
