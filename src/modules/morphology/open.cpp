// Open: erodes and then dilates the objects, removing small parts and thin connections.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class OpenMorphCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "erode_count,int,0;1000,Erode Count,Options,How many pixels are removed from the borders first\n"
    "dilate_count,int,0;1000,Dilate Count,Options,How many pixels are added back, unless symmetrical\n"
    "direction,list,0:All;1:Horizontal;2:Vertical,Direction,Options,Whether objects change in all directions or only horizontally or vertically\n"
    "kernal_shape,list,0:1 - 1 Square;1:1 - 2;2:3 - 4;3:5 - 7;4:5 - 7 - 11 Disc,Kernel Shape,Options,The distance measure that decides the shape objects grow or shrink in\n"
    "restrict_dilation,bool,0:no;1:restrict,Restrict Dilation,Options,Restrict dilation to existing size\n"
    "symmetrical,bool,0:Separate counts;1:Symmetrical,Symmetrical,Options,Dilate by the erode count\n"
    "open_borders,bool,0:Keep borders;1:Erode borders,Open Borders,Options,Treat the image edge as background so that objects touching it are eroded from it\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition OpenMorphCoreDefinition = {
    "OpenMorphCore", "Morphology",
    "Removes small parts and thin connections of objects by eroding and then dilating.",
    "Open.php", kInputs, kOutputs, &createModule<OpenMorphCore>};

}  // namespace oc::modules
