// Pixelate: divides the image into blocks and fills each block with a single color.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class PixelateCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "block_width,int,1;1000,Block Width,Options,The width of each block in pixels\n"
    "block_height,int,1;1000,Block Height,Options,The height of each block in pixels\n"
    "average,bool,0:Pixelated;1:Average,Fill,Options,Whether a block takes the color of its first pixel or the average of its pixels\n"
    "grid,bool,0:Off;1:On,Grid Lines,Options,Whether lines are drawn between the blocks\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition PixelateCoreDefinition = {
    "PixelateCore", "Filters",
    "Divides the image into blocks and fills each block with a single color.",
    "Pixelate.php", kInputs, kOutputs, &createModule<PixelateCore>};

}  // namespace oc::modules
