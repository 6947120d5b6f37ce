// Resize_Canvas: changes the image size by adding or cutting borders without scaling the content.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Has no members of its own; ModuleCore supplies every one.
class CanvasCore final : public virtual ModuleCore {};

namespace {
// With relative at 1, width and height are added to the current size. For example, a
// 640-pixel-wide image with width 100 becomes 740 wide. With relative at 0, the values replace the
// size. anchor 0 centres the picture and 1 places it at the top left.
constexpr const char* kInputs =
    "width,int,1;10000,Width,Size,The new width in pixels\n"
    "height,int,1;10000,Height,Size,The new height in pixels\n"
    "relative,bool,0:Absolute;1:Relative,Size Mode,Size,Whether width and height are added to the current size or replace it\n"
    "anchor,list,0:Center;1:Top Left;2:Top;3:Top Right;4:Left;5:Right;6:Bottom Left;7:Bottom;8:Bottom Right,Anchor,Options,Where the original picture is placed on the new canvas\n"
    "fill_color,text,,Fill Color,Options,The color of the added area\n";
// Empty: the module reports no values.
constexpr const char* kOutputs = "";
}  // namespace

// Unlike the other geometry modules shown, its category is "Display" rather than "Transforms".
extern const ModuleDefinition CanvasCoreDefinition = {
    "CanvasCore", "Display",
    "Changes the image size by adding or cutting borders without scaling the content.",
    "Resize_Canvas.php", kInputs, kOutputs, &createModule<CanvasCore>};

}  // namespace oc::modules
