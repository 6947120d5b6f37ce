// Crop: keeps a rectangle of the image.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class CropCore final : public virtual ModuleCore {};

namespace {
// Positions 1 to 9 place the rectangle's size at the named part of the picture: left means
// column 0 and upper means the last rows in memory (the top of the displayed picture).
constexpr const char* kInputs =
    "x_start,int,,X Start,Rectangle,The left column of the rectangle to keep\n"
    "y_start,int,,Y Start,Rectangle,The first row of the rectangle to keep\n"
    "x_end,int,,X End,Rectangle,The right column of the rectangle to keep\n"
    "y_end,int,,Y End,Rectangle,The last row of the rectangle to keep\n"
    "position,list,0:absolute;1:Upper Left;2:Upper;3:Upper Right;4:Middle Left;5:Center;6:Middle Right;7:Lower Left;8:Lower;9:Lower Right,Position,Rectangle,Where the rectangle lies: at its coordinates (absolute) or with only its size used and placed at this part of the image\n"
    "auto_crop,bool,0:no;1:yes,Auto Crop,Auto Crop,Find the rectangle from the edges of the image\n"
    "tolerance,int,0;255,Tolerance,Auto Crop,How much an edge may vary in intensity and still be cropped by the automatic crop\n"
    "max_auto_crop,int,0;100,Max Auto Crop,Auto Crop,The largest change in percent that the automatic crop may make\n";
constexpr const char* kOutputs =
    "CROP_X_START,int,,Crop X Start,Results,The left column of the rectangle used\n"
    "CROP_Y_START,int,,Crop Y Start,Results,The first row of the rectangle used\n"
    "CROP_X_END,int,,Crop X End,Results,The right column of the rectangle used\n"
    "CROP_Y_END,int,,Crop Y End,Results,The last row of the rectangle used\n";
}  // namespace

extern const ModuleDefinition CropCoreDefinition = {
    "CropCore", "Transforms",
    "Crops the image to a rectangle given by its corners, its position or the image content.",
    "Crop.php", kInputs, kOutputs, &createModule<CropCore>};

}  // namespace oc::modules
