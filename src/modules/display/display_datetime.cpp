// Display_DateTime: writes the current date and time into the image.
// The absolute position takes "x_coord" and "y_coord"; the custom format spells the date and
// time with the same YYYY, MM, DD, HH, MI and SS fields as the time words of the statements.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class DisplayDateTimeCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "position,list,0:Absolute;1:Top Left;2:Top Center;3:Top Right;4:Middle Left;5:Center;6:Middle Right;7:Bottom Left;8:Bottom Center;9:Bottom Right,Position,Position,Where the text is placed: at the coordinates below or at one of nine places of the image\n"
    "x_coord,int,,X,Position,The x coordinate of the text in the absolute position\n"
    "y_coord,int,,Y,Position,The y coordinate of the text in the absolute position\n"
    "format,list,0:Date and Time;1:Date;2:Time;3:Year Month Day and Time;4:Custom,Format,Text,How the date and time are written\n"
    "custom_format,text,,Custom Format,Text,The layout of the custom format, in which YYYY, MM, DD, HH, MI and SS stand for year, month, day, hours, minutes and seconds\n"
    "font_size,list,0:Tiny (6pt);1:Small (8pt);2:Normal (10pt);3:Large (12pt);4:Huge (24pt);5:Gigantic (36pt);6:Ginormous (48pt),Font Size,Text,The size of the text\n"
    "border_color,list,0:none;1:black;2:blue;3:green;4:orange;5:purple;6:red;7:white;8:yellow,Border Color,Text,The color of the outline around the characters\n"
    "dim_text_area,bool,0:No;1:Dim,Dim Text Area,Text,Darken the image behind the text so that it reads well\n"
    "color_index,list,1:black;2:blue;3:green;4:orange;5:purple;6:red;7:white;8:yellow,Color,Display,The color to draw with\n"
    "display_as_annotation,bool,0:Draw into image;1:Annotation only,Display as Annotation,Display,Draw only when the image is annotated instead of into the processed image\n"
    "clear_image,bool,0:Keep image;1:Clear image,Clear Image,Display,Clear the image to black before drawing\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition DisplayDateTimeCoreDefinition = {
    "DisplayDateTimeCore", "Display",
    "Writes the current date and time as text into the image.",
    "Display_DateTime.php", kInputs, kOutputs, &createModule<DisplayDateTimeCore>};

}  // namespace oc::modules
