// HBreak: removes the H-shaped bridges of pixels that join two parallel lines in a thinned image.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class HBreakCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "iterations,int,1;100,Iterations,Options,How many times the removal is repeated\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition HBreakCoreDefinition = {
    "HBreakCore", "Morphology",
    "Removes the H-shaped bridges of pixels that join two parallel lines in a thinned image.",
    "HBreak.php", kInputs, kOutputs, &createModule<HBreakCore>};

}  // namespace oc::modules
