// Kuwahara: smooths the image while keeping edges, taking each pixel from its most uniform neighboring window.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class KuwaharaCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs = "";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition KuwaharaCoreDefinition = {
    "KuwaharaCore", "Filters",
    "Smooths the image while keeping edges by giving each pixel the mean color of its most uniform neighboring window.",
    "Kuwahara.php", kInputs, kOutputs, &createModule<KuwaharaCore>};

}  // namespace oc::modules
