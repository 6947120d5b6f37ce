// Convex_Hull: draws the smallest convex outline that encloses each blob.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Only the virtual ModuleCore base; nothing is declared or overridden here.
class ConvexHullCore final : public virtual ModuleCore {};

namespace {
// thickness, 1 to 20, is described as applying to outlined hulls only, that is when fill is 0;
// color is free text with an empty range field.
constexpr const char* kInputs =
    "per_blob,bool,0:All Pixels;1:Each Blob,Hull Of,Options,Whether one hull encloses all white pixels or each blob gets its own\n"
    "fill,bool,0:Outline;1:Filled,Style,Display,Whether the hulls are drawn as outlines or filled\n"
    "thickness,int,1;20,Thickness,Display,The line thickness of outlined hulls\n"
    "color,text,,Color,Display,The color of the hulls\n";
// HULL_POINTS lists the hull corners as x and y pairs, with HULL_COUNT giving the number of hulls.
constexpr const char* kOutputs =
    "HULL_COUNT,int,,Hull Count,Results,The number of hulls drawn\n"
    "HULL_POINTS,int_array,,Hull Points,Coordinates,The corner points of the hulls as x and y pairs\n";
}  // namespace

extern const ModuleDefinition ConvexHullCoreDefinition = {
    "ConvexHullCore", "Blobs",
    "Draws the smallest convex outline that encloses each blob.",
    "Convex_Hull.php", kInputs, kOutputs, &createModule<ConvexHullCore>};

}  // namespace oc::modules
