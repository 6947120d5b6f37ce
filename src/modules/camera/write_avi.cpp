// Write_AVI: writes the incoming frames to an AVI movie file.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Declares no members or constructor, so the file, codec and recording settings are not bound
// here; all behaviour comes from ModuleCore.
class WriteAVICore final : public virtual ModuleCore {};

namespace {
// frame_rate is a float range 0.1;240.0, codec has three choices stored as 0 to 2, max_frames
// ranges 0;10000000, and recording is a 0 or 1 switch.
constexpr const char* kInputs =
    "filename,text,,Filename,File,The AVI file that is written\n"
    "timestamp,bool,0:No;1:Yes,Time Stamp,File,Whether the date and time are added to the file name\n"
    "frame_rate,float,0.1;240.0,Frame Rate,Video,The frames per second stored in the file\n"
    "codec,list,0:Uncompressed;1:Motion JPEG;2:MPEG-4,Codec,Video,The compression used\n"
    "quality,int,1;100,Quality,Video,The compression quality in percent\n"
    "max_frames,int,0;10000000,Maximum Frames,Options,The number of frames after which writing stops; 0 for no limit\n"
    "recording,bool,0:Paused;1:Recording,Record,Options,Whether frames are being written\n";
// One int result, the count of frames written, with an empty range field.
constexpr const char* kOutputs =
    "AVI_FRAMES_WRITTEN,int,,Frames Written,Results,The number of frames written to the file\n";
}  // namespace

// Pairs the name, category, description, help page and tables with the factory
// createModule<WriteAVICore>.
extern const ModuleDefinition WriteAVICoreDefinition = {
    "WriteAVICore", "Loading/Saving",
    "Writes the incoming frames to an AVI movie file.",
    "Write_AVI.php", kInputs, kOutputs, &createModule<WriteAVICore>};

}  // namespace oc::modules
