// Combine_RGB: adjusts the red, green and blue channels by separate gains and offsets.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class CombineRGBCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "red_gain,float,0.0;10.0,Red Gain,Gains,The factor the red channel is multiplied by (1.0 keeps it)\n"
    "green_gain,float,0.0;10.0,Green Gain,Gains,The factor the green channel is multiplied by (1.0 keeps it)\n"
    "blue_gain,float,0.0;10.0,Blue Gain,Gains,The factor the blue channel is multiplied by (1.0 keeps it)\n"
    "red_offset,int,-255;255,Red Offset,Offsets,The value added to the red channel after its gain\n"
    "green_offset,int,-255;255,Green Offset,Offsets,The value added to the green channel after its gain\n"
    "blue_offset,int,-255;255,Blue Offset,Offsets,The value added to the blue channel after its gain\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition CombineRGBCoreDefinition = {
    "CombineRGBCore", "Colors",
    "Adjusts the red, green and blue channels of the image by separate gains and offsets.",
    "Combine_RGB.php", kInputs, kOutputs, &createModule<CombineRGBCore>};

}  // namespace oc::modules
