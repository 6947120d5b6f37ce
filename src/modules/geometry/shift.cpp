// Shift: shifts the image contents by a number of pixels, optionally wrapping them around the edges.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class ShiftCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "x_shift,int,,Horizontal Shift,Options,The number of pixels the picture moves right; negative moves left\n"
    "y_shift,int,,Vertical Shift,Options,The number of rows the picture moves; negative moves the other way\n"
    "wrap,bool,0:Fill;1:Wrap,Edges,Options,Whether pixels shifted out reappear on the opposite side\n"
    "fill_color,text,,Fill Color,Options,The color of the uncovered area when not wrapping\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ShiftCoreDefinition = {
    "ShiftCore", "Transforms",
    "Shifts the image contents by a number of pixels, optionally wrapping them around the edges.",
    "Shift.php", kInputs, kOutputs, &createModule<ShiftCore>};

}  // namespace oc::modules
