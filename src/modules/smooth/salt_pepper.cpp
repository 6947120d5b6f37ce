// Salt_Pepper: removes isolated black and white noise pixels.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class SaltPepperCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "max_size,int,1;100,Maximum Size,Options,The largest noise speck in pixels that is removed\n"
    "remove,list,0:Salt And Pepper;1:Salt Only;2:Pepper Only,Remove,Options,Whether white specks, black specks or both are removed\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition SaltPepperCoreDefinition = {
    "SaltPepperCore", "Filters",
    "Removes isolated black and white noise pixels.",
    "Salt_Pepper.php", kInputs, kOutputs, &createModule<SaltPepperCore>};

}  // namespace oc::modules
