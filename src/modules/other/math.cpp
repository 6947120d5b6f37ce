// Math: combines the current image with a stored image or a constant pixel by pixel.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// No members beyond ModuleCore.
class MathCore final : public virtual ModuleCore {};

namespace {
// operation stores 0 to 10. constant (-255 to 255) takes the place of the second image only when
// image is empty. With clamp set to 1, adding 200 and 100 gives 255.
constexpr const char* kInputs =
    "image,text,,Second Image,Options,The stored image combined with the current one\n"
    "operation,list,0:Add;1:Subtract;2:Multiply;3:Divide;4:Difference;5:Minimum;6:Maximum;7:And;8:Or;9:Xor;10:Average,Operation,Options,The arithmetic applied to each pair of pixel values\n"
    "constant,int,-255;255,Constant,Options,The value used in place of the second image when no image is named\n"
    "clamp,bool,0:Wrap;1:Clamp,Overflow,Options,Whether results outside 0 to 255 are clamped or wrapped\n";
// No output variables are declared.
constexpr const char* kOutputs = "";
}  // namespace

// Filed under Arithmetic; extern makes the definition visible to other files.
extern const ModuleDefinition MathCoreDefinition = {
    "MathCore", "Arithmetic",
    "Combines the current image with a stored image or a constant pixel by pixel.",
    "Math.php", kInputs, kOutputs, &createModule<MathCore>};

}  // namespace oc::modules
