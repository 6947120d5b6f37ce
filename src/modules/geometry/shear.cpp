// Shear: shears the image horizontally and vertically.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// No members beyond ModuleCore's.
class ShearCore final : public virtual ModuleCore {};

namespace {
// The stored name is "verticle" while its label reads Vertical; anything reading the value must
// use the name as spelled. A horizontal value of 0.5 adds half a pixel of sideways shift per row.
constexpr const char* kInputs =
    "horizontal,float,,Horizontal,Options,The sideways shift added from one row to the next, in pixels\n"
    "verticle,float,,Vertical,Options,The up or down shift added from one column to the next, in pixels\n";
// No result values are declared.
constexpr const char* kOutputs = "";
}  // namespace

// The factory member creates a ShearCore.
extern const ModuleDefinition ShearCoreDefinition = {
    "ShearCore", "Transforms",
    "Shears the image by shifting rows sideways and columns up or down.",
    "Shear.php", kInputs, kOutputs, &createModule<ShearCore>};

}  // namespace oc::modules
