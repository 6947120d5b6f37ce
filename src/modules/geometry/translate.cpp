// Translate: moves the image by an offset, filling with black.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds no members, so every setting and all processing this module has come from ModuleCore.
class TranslateCore final : public virtual ModuleCore {};

namespace {
// One line per setting: name, type, range or choices, label, group, help text; an empty third
// field gives no range, and a bool's choices are value:label pairs split by semicolons.
constexpr const char* kInputs =
    "x_offset,int,,X Offset,Options,The number of pixels to move the image to the right\n"
    "y_offset,int,,Y Offset,Options,The number of rows to move the image by\n"
    "can_change_size,bool,0:no;1:yes,Can Change Size,Options,Grow the image so that no part of it is lost\n";
constexpr const char* kOutputs = "";
}  // namespace

// Registers TranslateCore with its tables and the createModule factory for this class.
extern const ModuleDefinition TranslateCoreDefinition = {
    "TranslateCore", "Transforms",
    "Moves the image by an offset, filling the uncovered area with black.",
    "Translate.php", kInputs, kOutputs, &createModule<TranslateCore>};

}  // namespace oc::modules
