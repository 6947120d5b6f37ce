// Media_Reader: reads frames from a movie file such as AVI or WMV.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// An empty final subclass: every behaviour comes from ModuleCore and none of the playback settings
// is stored in a field here.
class MediaReaderCore final : public virtual ModuleCore {};

namespace {
// start_frame is an int whose range field is empty, unlike frame_step, which is bounded 1;1000;
// loop and pause are each two choices, 0 and 1.
constexpr const char* kInputs =
    "filename,text,,Filename,File,The movie file that is read\n"
    "start_frame,int,,Start Frame,Playback,The frame at which playback starts\n"
    "frame_step,int,1;1000,Frame Step,Playback,The number of frames advanced per run\n"
    "loop,bool,0:Stop At End;1:Loop,Loop,Playback,Whether playback starts again at the end\n"
    "pause,bool,0:Play;1:Pause,Pause,Playback,Whether the same frame is returned on every run\n";
// Two int results, frame number and frame count, with empty range fields.
constexpr const char* kOutputs =
    "MEDIA_FRAME,int,,Frame,Results,The number of the frame returned\n"
    "MEDIA_FRAME_COUNT,int,,Frame Count,Results,The number of frames in the file\n";
}  // namespace

// extern makes this const definition reachable from other files, together with its factory.
extern const ModuleDefinition MediaReaderCoreDefinition = {
    "MediaReaderCore", "Loading/Saving",
    "Reads frames from a movie file such as AVI or WMV.",
    "Media_Reader.php", kInputs, kOutputs, &createModule<MediaReaderCore>};

}  // namespace oc::modules
