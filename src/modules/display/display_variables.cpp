// Display_Variables: writes variable names and values as text at the image's edges, corners and centre.
// Nine places take variables: the four edges, the four corners and the centre.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class DisplayVariablesCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "font_color_index,list,1:black;2:blue;3:green;4:orange;5:purple;6:red;7:white;8:yellow,Font Color,Text,The color of the text\n"
    "border_color_index,list,0:none;1:black;2:blue;3:green;4:orange;5:purple;6:red;7:white;8:yellow,Border Color,Text,The color of the outline around the characters\n"
    "font_size_index,list,0:Tiny (6pt);1:Small (8pt);2:Normal (10pt);3:Large (12pt);4:Huge (24pt);5:Gigantic (36pt);6:Ginormous (48pt),Font Size,Text,The size of the text\n"
    "dim_background,bool,0:No;1:Dim,Dim Background,Text,Darken the image behind the text so that it reads well\n"
    "display_value_only,bool,0:Name and value;1:Value only,Display Value Only,Text,Write only the values without the variable names\n"
    "north,text,,North,Variables,The variables shown at the top edge of the image, one per line\n"
    "south,text,,South,Variables,The variables shown at the bottom edge of the image, one per line\n"
    "west,text,,West,Variables,The variables shown at the left edge of the image, one per line\n"
    "east,text,,East,Variables,The variables shown at the right edge of the image, one per line\n"
    "northwest,text,,Northwest,Variables,The variables shown at the top left corner of the image, one per line\n"
    "northeast,text,,Northeast,Variables,The variables shown at the top right corner of the image, one per line\n"
    "southwest,text,,Southwest,Variables,The variables shown at the bottom left corner of the image, one per line\n"
    "southeast,text,,Southeast,Variables,The variables shown at the bottom right corner of the image, one per line\n"
    "center,text,,Center,Variables,The variables shown at the centre of the image, one per line\n"
    "display_as_annotation,bool,0:Draw into image;1:Annotation only,Display as Annotation,Display,Draw only when the image is annotated instead of into the processed image\n"
    "clear_image,bool,0:Keep image;1:Clear image,Clear Image,Display,Clear the image to black before drawing\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition DisplayVariablesCoreDefinition = {
    "DisplayVariablesCore", "Display",
    "Writes the names and values of variables as text at the edges, corners and centre of the image.",
    "Display_Variables.php", kInputs, kOutputs, &createModule<DisplayVariablesCore>};

}  // namespace oc::modules
