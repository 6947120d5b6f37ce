// Write_Images: writes the current or a stored image to image files, optionally numbered and limited.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class WriteImagesCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "image_to_save,text,,Image to Save,Options,The name of the stored image to write, or empty for the current image\n"
    "filename,text,,Filename,Options,The path and name of the image files; the extension selects the format\n"
    "number_images,bool,0:Same name;1:Numbered,Number Images,Options,Add a running number to every file name\n"
    "number_from,int,,Number From,Options,The first number of the running numbers\n"
    "limit_frames,int,,Limit Frames,Limits,Stop after this many images, 0 for no limit\n"
    "limit_time_number,int,,Limit Time,Limits,Stop after this much time, 0 for no limit\n"
    "limit_time_type,list,1:Seconds;2:Minutes;3:Hours,Limit Time Unit,Limits,The unit of the time limit\n"
    "write_immediately,bool,0:After annotation;1:Immediately,Write Immediately,Options,Write the image before later modules draw their annotations into it\n"
    "is_recording,bool,0:Paused;1:Recording,Recording,Options,Write images only while this is set\n"
    "tiff_compression,list,1:PackBits;2:Deflate;3:Adobe Deflate;4:None;5:CCITT Fax 3;6:CCITT Fax 4;7:LZW;8:Jpeg,TIFF Compression,Format,The compression of TIFF files\n"
    "jpeg_quality,list,1:Superb;2:Good;3:Normal;4:Average;5:Bad,JPEG Quality,Format,The quality of JPEG files\n"
    "create_folder,bool,0:No;1:Create,Create Folder,Options,Create the folder of the files when it does not exist\n"
    "silent_errors,bool,0:Report;1:Silent,Silent Errors,Options,Do not report failed writes\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition WriteImagesCoreDefinition = {
    "WriteImagesCore", "Loading/Saving",
    "Writes the current image or a stored image to files, with optional numbering and limits on count and time.",
    "Write_Images.php", kInputs, kOutputs, &createModule<WriteImagesCore>};

}  // namespace oc::modules
