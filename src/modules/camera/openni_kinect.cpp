// OpenNI_Kinect: captures color, depth or infrared frames from a depth camera through OpenNI.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds no members to ModuleCore, so none of the stream, depth or tilt settings is read by code of
// its own.
class OpenNIKinectCore final : public virtual ModuleCore {};

namespace {
// tilt is an int range with a negative lower bound, -27;27; min_depth and max_depth each range
// over 0;10000, and image_type lists four choices numbered 0 to 3.
constexpr const char* kInputs =
    "image_type,list,0:Color;1:Depth;2:Infrared;3:Depth On Color,Image,Camera,The stream returned as the image\n"
    "resolution,list,0:320x240;1:640x480,Resolution,Camera,The frame size captured\n"
    "mirror,bool,0:Off;1:On,Mirror,Camera,Whether the image is mirrored left to right\n"
    "tilt,int,-27;27,Tilt,Camera,The tilt angle of the motorized base in degrees\n"
    "min_depth,int,0;10000,Minimum Depth,Depth,The nearest distance in millimeters shown in the depth image\n"
    "max_depth,int,0;10000,Maximum Depth,Depth,The farthest distance in millimeters shown in the depth image\n"
    "align_depth,bool,0:Off;1:On,Align Depth,Depth,Whether the depth image is registered to the color image\n";
// No results are listed.
constexpr const char* kOutputs = "";
}  // namespace

// Both the category and the description field are given as empty strings; the help page, tables
// and factory are filled in as for the other modules.
extern const ModuleDefinition OpenNIKinectCoreDefinition = {
    "OpenNIKinectCore", "",
    "",
    "OpenNI_Kinect.php", kInputs, kOutputs, &createModule<OpenNIKinectCore>};

}  // namespace oc::modules
