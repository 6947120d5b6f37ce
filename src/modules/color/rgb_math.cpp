// RGB_Math: combines two color channels of each pixel with an arithmetic operation and shows the result in gray.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class RGBMathCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "first_channel,list,0:Red;1:Green;2:Blue,First Channel,Options,The first channel of the operation\n"
    "second_channel,list,0:Red;1:Green;2:Blue,Second Channel,Options,The second channel of the operation\n"
    "operation,list,0:Add;1:Subtract;2:Multiply;3:Divide;4:Difference;5:Minimum;6:Maximum,Operation,Options,The arithmetic applied to the two channels\n"
    "scale,float,0.0;100.0,Scale,Options,The factor applied to the result\n"
    "offset,int,-255;255,Offset,Options,The value added to the result after scaling\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition RGBMathCoreDefinition = {
    "RGBMathCore", "Colors",
    "Combines two color channels of each pixel with an arithmetic operation and shows the result in gray.",
    "RGB_Math.php", kInputs, kOutputs, &createModule<RGBMathCore>};

}  // namespace oc::modules
