// Mosaic: stitches successive frames into one wide panorama image.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// No members of its own; ModuleCore supplies them.
class MosaicCore final : public virtual ModuleCore {};

namespace {
// max_width and max_height go up to 20000, twice the 10000 limit that most size inputs shown here
// use. Setting reset to 1 starts a new panorama, so its default state should be 0 (Keep).
constexpr const char* kInputs =
    "direction,list,0:Horizontal;1:Vertical;2:Free,Direction,Options,The direction in which the camera moves\n"
    "max_width,int,1;20000,Maximum Width,Options,The largest width of the panorama in pixels\n"
    "max_height,int,1;20000,Maximum Height,Options,The largest height of the panorama in pixels\n"
    "blend,bool,0:Overwrite;1:Blend,Seams,Options,Whether overlapping parts are blended\n"
    "reset,bool,0:Keep;1:Reset,Reset,Options,Set to start a new panorama\n";
// These report the panorama's current size, which by their descriptions grows as frames are added,
// up to max_width and max_height.
constexpr const char* kOutputs =
    "MOSAIC_WIDTH,int,,Width,Results,The current width of the panorama\n"
    "MOSAIC_HEIGHT,int,,Height,Results,The current height of the panorama\n";
}  // namespace

// Kept in the "Transforms" category with the other geometry modules.
extern const ModuleDefinition MosaicCoreDefinition = {
    "MosaicCore", "Transforms",
    "Stitches successive frames into one wide panorama image.",
    "Mosaic.php", kInputs, kOutputs, &createModule<MosaicCore>};

}  // namespace oc::modules
