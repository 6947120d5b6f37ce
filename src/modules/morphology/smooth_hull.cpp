// Smooth_Hull: smooths the outer border of each object.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class SmoothHullCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "window_size,int,,Window Size,Options,The number of border points averaged around each border point\n"
    "weight,int,,Weight,Options,How strongly each border point moves towards the average\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition SmoothHullCoreDefinition = {
    "SmoothHullCore", "Blobs",
    "Smooths the outer border of each object by averaging its border points.",
    "Smooth_Hull.php", kInputs, kOutputs, &createModule<SmoothHullCore>};

}  // namespace oc::modules
