// Border: draws a border of a given width along the sides of the image.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class BorderCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "width,int,0;500,Width,Options,The border width in pixels\n"
    "color,text,,Color,Options,The border color as a color name or #RRGGBB\n"
    "sides,mask,1:Top;2:Bottom;4:Left;8:Right,Sides,Options,The sides of the image that receive the border\n"
    "mode,list,0:Solid Color;1:Extend Edge;2:Mirror,Mode,Options,How the border pixels are filled\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition BorderCoreDefinition = {
    "BorderCore", "Morphology",
    "Draws a border of a given width along the sides of the image.",
    "Border.php", kInputs, kOutputs, &createModule<BorderCore>};

}  // namespace oc::modules
