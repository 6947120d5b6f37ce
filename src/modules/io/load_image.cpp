// Load_Image: loads an image file, or a folder of images in sequence, as the current or a stored image.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class LoadCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "filename,text,,Filename,Options,The path and name of the image file, or of the folder of images\n"
    "marker_name,text,,Marker Name,Options,The name under which the image is also stored for other modules\n"
    "load_destination,list,0:display;1:marker;2:display and marker,Load Destination,Options,Whether the image replaces the current image, is stored under the marker name, or both\n"
    "load_numbered_images,bool,0:Single image;1:Sequence,Load Numbered Images,Sequence,Load the images of the folder one after another, one per pass\n"
    "frame_delay,int,,Frame Delay,Sequence,The delay in milliseconds before the next image of a sequence is loaded\n"
    "loop_playback,bool,0:Stop at end;1:Loop,Loop Playback,Sequence,Restart with the first image after the last one\n"
    "recursive,bool,0:This folder;1:Include subfolders,Recursive,Sequence,Also load the images of subfolders\n"
    "numerical_sort,bool,0:Alphabetical;1:Numerical,Numerical Sort,Sequence,Sort names by their numbers so that image2 comes before image10\n"
    "page_number,int,,Page Number,Options,The page to load from a file that holds several pages\n"
    "large_bit_mode,list,0:High;1:Low;2:Sqrt;3:Normalize;4:Inv Sqrt;5:Center Mean;6:Below Mean;7:Above Mean;8:Around Mean;9:Pseudo Color 1;10:Pseudo Color 2;11:Pseudo Color 3,Large Bit Mode,Options,How images with more than 8 bits per channel are reduced to 8 bits\n";
constexpr const char* kOutputs =
    "IMAGE_SEQUENCE,int,,Image Sequence,Results,The position of the loaded image in the sequence\n"
    "IMAGE_MAX_SEQUENCE,int,,Image Max Sequence,Results,The number of images in the sequence\n"
    "IMAGE_FILENAME,text,,Image Filename,Results,The file name of the loaded image\n"
    "IMAGE_PATH,text,,Image Path,Results,The folder of the loaded image\n"
    "IMAGE_LABEL,text,,Image Label,Results,The name of the loaded image without folder and extension\n"
    "IMAGE_NUMBER,int,,Image Number,Results,The number in the name of the loaded image\n"
    "IMAGE_MARKER_WIDTH,int,,Image Marker Width,Results,The width of the image stored under the marker name\n"
    "IMAGE_MARKER_HEIGHT,int,,Image Marker Height,Results,The height of the image stored under the marker name\n";
}  // namespace

extern const ModuleDefinition LoadCoreDefinition = {
    "LoadCore", "Loading/Saving",
    "Loads an image file, or the images of a folder in sequence, as the current image or as a stored image.",
    "Load_Image.php", kInputs, kOutputs, &createModule<LoadCore>};

}  // namespace oc::modules
