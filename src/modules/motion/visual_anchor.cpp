// Visual_Anchor: tracks a chosen landmark and shifts the image to hold it at a fixed position.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds no members to ModuleCore; each call runs the inherited code.
class VisualAnchorCore final : public virtual ModuleCore {};

namespace {
// The anchor coordinates have no range in the table. The tracked area runs from 4 to 500 pixels
// and search_radius from 1 to 1000. The relearn bool has the choices 0:Keep and 1:Relearn.
constexpr const char* kInputs =
    "anchor_x,int,,Anchor X,Anchor,The x coordinate of the landmark\n"
    "anchor_y,int,,Anchor Y,Anchor,The y coordinate of the landmark\n"
    "anchor_size,int,4;500,Anchor Size,Anchor,The size in pixels of the area that is tracked\n"
    "search_radius,int,1;1000,Search Radius,Options,How far in pixels the landmark is searched from its last position\n"
    "relearn,bool,0:Keep;1:Relearn,Relearn,Anchor,Set to take a new landmark at the anchor position\n";
// ANCHOR_SCORE is a float percent, and ANCHOR_X and ANCHOR_Y are ints in image coordinates.
constexpr const char* kOutputs =
    "ANCHOR_SCORE,float,,Score,Results,How well the landmark was matched in percent\n"
    "ANCHOR_X,int,,Anchor X,Coordinates,The x coordinate where the landmark was found\n"
    "ANCHOR_Y,int,,Anchor Y,Coordinates,The y coordinate where the landmark was found\n";
}  // namespace

// Files the core in the Transforms group; createModule<VisualAnchorCore> is the factory.
extern const ModuleDefinition VisualAnchorCoreDefinition = {
    "VisualAnchorCore", "Transforms",
    "Tracks a chosen landmark and shifts the image to hold it at a fixed position.",
    "Visual_Anchor.php", kInputs, kOutputs, &createModule<VisualAnchorCore>};

}  // namespace oc::modules
