// Colorize: fills each blob of a mask with the colors its pixels have in a stored image.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class ColorizeCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "source_image,text,,Source Image,Options,The stored image the colors are taken from; Source when empty\n"
    "mode,list,0:Average Color;1:Original Pixels;2:Median Color,Mode,Options,How each blob is colored\n"
    "background,list,0:Black;1:White;2:Original,Background,Options,What the pixels outside the blobs become\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ColorizeCoreDefinition = {
    "ColorizeCore", "Blobs",
    "Fills each blob of a mask with the colors its pixels have in a stored image.",
    "Colorize.php", kInputs, kOutputs, &createModule<ColorizeCore>};

}  // namespace oc::modules
