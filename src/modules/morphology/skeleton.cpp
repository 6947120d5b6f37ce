// Skeleton: thins the objects to lines one pixel wide.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class SkeletonCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "prune,bool,0:Keep branches;1:Prune,Prune,Options,Shorten the dead-end branches of the skeleton\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition SkeletonCoreDefinition = {
    "SkeletonCore", "Morphology",
    "Thins objects down to lines one pixel wide.",
    "Skeleton.php", kInputs, kOutputs, &createModule<SkeletonCore>};

}  // namespace oc::modules
