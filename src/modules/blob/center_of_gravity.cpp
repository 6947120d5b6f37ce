// Center_of_Gravity: finds the intensity-weighted center of the non-black pixels.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class COGCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "threshold,int,,Threshold,Tests,The lowest share of non-black pixels in the image in tenths of a percent; 0 or below switches the test off\n"
    "density,int,,Density,Tests,The lowest share of non-black pixels in the box in tenths (10 means full); 0 or below switches the test off\n"
    "box_size,list,0:5%;1:10%;2:20%;3:30%;4:40%;5:50%;6:60%;7:70%;8:80%;9:90%;10:100%,Box Size,Options,The share of the total weight the box around the center must hold\n"
    "use_subpixel,bool,0:no;1:yes,Use Subpixel,Options,Publish the center as decimal values instead of whole pixels\n"
    "show_box,bool,0:no;1:yes,Show Box,Display,Draw the box\n"
    "connect_line,bool,0:no;1:yes,Connect Line,Display,Draw a line from the image center to the center of gravity\n"
    "show_coord,bool,0:no;1:yes,Show Coordinates,Display,Write the coordinates next to the box\n"
    "show_cog,bool,0:no;1:yes,Show COG,Display,Draw an indicator at the center of gravity\n"
    "shape_index,list,0:none;1:dot;2:crosshair;3:x-mark;4:filled square;5:square;6:filled circle;7:circle;8:filled triangle;9:triangle;10:filled star;11:star;12:filled diamond;13:diamond,Shape,Display,The indicator shape\n"
    "color_index,list,1:black;2:blue;3:green;4:orange;5:purple;6:red;7:white;8:yellow,Color,Display,The color of all graphics\n"
    "size_index,int,,Size,Display,The indicator size: 0 to 15 are pixels, 16 to 21 give 20 to 45, 22 and above give 100, 200 and so on\n"
    "display_as_annotation,bool,0:no;1:yes,Display As Annotation,Display,Draw in the annotation pass instead of into the image\n"
    "overlay_image,text,,Overlay Image,Display,The name of the image the graphics are drawn on (Current for the processed image)\n";
constexpr const char* kOutputs =
    "COG_X,int,,COG X,Results,The x coordinate of the center of gravity (decimal with Use Subpixel)\n"
    "COG_Y,int,,COG Y,Results,The y coordinate of the center of gravity (decimal with Use Subpixel)\n"
    "COG_AREA,int,,COG Area,Results,The number of non-black pixels\n"
    "COG_BOX_SIZE,int,,COG Box Size,Results,The side of the box in pixels\n"
    "COG_WEIGHT,int,,COG Weight,Results,The total intensity weight of the image\n"
    "COG_DENSITY,float,,COG Density,Results,The share of non-black pixels inside the box in percent\n"
    "COG_BOUNDING_COORDINATES,int_array,,COG Bounding Coordinates,Results,The four corners of the box as x y pairs\n";
}  // namespace

extern const ModuleDefinition COGCoreDefinition = {
    "COGCore", "Analysis",
    "Determines the center of mass or gravity of non-black pixels.",
    "Center_of_Gravity.php", kInputs, kOutputs, &createModule<COGCore>};

}  // namespace oc::modules
