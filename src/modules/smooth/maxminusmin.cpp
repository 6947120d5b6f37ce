// MaxMinusMin: replaces each pixel by the local contrast (largest minus smallest value around it).
#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/smooth/box_statistic_modules.h"

namespace oc::modules {

namespace {
unsigned char contrast(unsigned char largest, unsigned char smallest) {
    return static_cast<unsigned char>(largest - smallest);
}
}  // namespace

class MaxMinusMinCore final : public smooth::WindowRangeModule<contrast> {};

namespace {
constexpr const char* kInputs =
    "filter_size,int,,Filter Size,Options,The width and height of the square window around each pixel\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition MaxMinusMinCoreDefinition = {
    "MaxMinusMinCore", "Filters",
    "Replaces each pixel by the difference between the largest and smallest values in its neighborhood.",
    "MaxMinusMin.php", kInputs, kOutputs, &createModule<MaxMinusMinCore>};

}  // namespace oc::modules
