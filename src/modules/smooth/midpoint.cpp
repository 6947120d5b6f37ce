// Midpoint: replaces each pixel by the midpoint of the largest and smallest values around it.
#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/smooth/box_statistic_modules.h"

namespace oc::modules {

namespace {
unsigned char midpoint(unsigned char largest, unsigned char smallest) {
    return static_cast<unsigned char>((largest + smallest) / 2);
}
}  // namespace

class MidCore final : public smooth::WindowRangeModule<midpoint> {};

namespace {
constexpr const char* kInputs =
    "filter_size,int,,Filter Size,Options,The width and height of the square window around each pixel\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition MidCoreDefinition = {
    "MidCore", "Filters",
    "Replaces each pixel by the value halfway between the largest and smallest values in its neighborhood.",
    "Midpoint.php", kInputs, kOutputs, &createModule<MidCore>};

}  // namespace oc::modules
