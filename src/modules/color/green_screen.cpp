// Green_Screen: replaces a colored backdrop behind the subject with black or a stored image.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class GreenScreenCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "key_color,text,,Key Color,Options,The backdrop color that is removed\n"
    "tolerance,int,0;255,Tolerance,Options,The largest color difference from the key that counts as backdrop\n"
    "softness,int,0;255,Softness,Options,The width of the blend between kept and removed pixels\n"
    "background_image,text,,Background Image,Options,The stored image shown where the backdrop was; black when empty\n"
    "spill_removal,bool,0:Off;1:On,Spill Removal,Options,Whether the key color reflected onto the subject is reduced\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition GreenScreenCoreDefinition = {
    "GreenScreenCore", "Other",
    "",
    "Green_Screen.php", kInputs, kOutputs, &createModule<GreenScreenCore>};

}  // namespace oc::modules
