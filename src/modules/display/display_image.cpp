// Display_Image: draws an image file into the current image.
// The image is placed by its lower left corner (the first pixel in memory) and scaled to
// "width" x "height" when these are set.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class DisplayImageCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "filename,text,,Filename,Image,The path and name of the image file to draw\n"
    "x_coord,int,,X,Position,The x coordinate of the image's lower left corner\n"
    "y_coord,int,,Y,Position,The y coordinate of the image's lower left corner\n"
    "width,int,0;100000,Width,Position,The width the image is drawn with, 0 for its own width\n"
    "height,int,0;100000,Height,Position,The height the image is drawn with, 0 for its own height\n"
    "display_as_annotation,bool,0:Draw into image;1:Annotation only,Display as Annotation,Display,Draw only when the image is annotated instead of into the processed image\n"
    "clear_image,bool,0:Keep image;1:Clear image,Clear Image,Display,Clear the image to black before drawing\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition DisplayImageCoreDefinition = {
    "DisplayImageCore", "Display",
    "Draws an image file into the current image at a chosen position and size.",
    "Display_Image.php", kInputs, kOutputs, &createModule<DisplayImageCore>};

}  // namespace oc::modules
