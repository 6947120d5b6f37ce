// Read_AVI: reads frames one by one from an AVI movie file.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// A final class with no members of its own; all of its behaviour comes from ModuleCore.
class ReadAVICore final : public virtual ModuleCore {};

namespace {
// Same layout as the other setting tables; start_frame has an empty range field, and frame_step is
// bounded 1;1000.
constexpr const char* kInputs =
    "filename,text,,Filename,File,The AVI file that is read\n"
    "start_frame,int,,Start Frame,Playback,The frame at which playback starts\n"
    "frame_step,int,1;1000,Frame Step,Playback,The number of frames advanced per run\n"
    "loop,bool,0:Stop At End;1:Loop,Loop,Playback,Whether playback starts again at the end\n"
    "pause,bool,0:Play;1:Pause,Pause,Playback,Whether the same frame is returned on every run\n";
// Both results are ints, prefixed AVI_, with empty range fields.
constexpr const char* kOutputs =
    "AVI_FRAME,int,,Frame,Results,The number of the frame returned\n"
    "AVI_FRAME_COUNT,int,,Frame Count,Results,The number of frames in the file\n";
}  // namespace

// extern gives the const definition external linkage; createModule<ReadAVICore> builds the module.
extern const ModuleDefinition ReadAVICoreDefinition = {
    "ReadAVICore", "Loading/Saving",
    "Reads frames one by one from an AVI movie file.",
    "Read_AVI.php", kInputs, kOutputs, &createModule<ReadAVICore>};

}  // namespace oc::modules
