// Grayscale: turns the image gray by one of thirteen channel combinations.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class GrayscaleCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "method,list,0:(R+G+B)/3;1:(R*0.3)+(G*0.6)+(B*0.1);2:Max R G B;3:Min R G B;4:(R+G)/2;5:(R+B)/2;6:(G+B)/2;7:R;8:G;9:B;10:BT709;11:RMY;12:Y,Method,Options,How the red, green and blue values are combined into one gray value\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition GrayscaleCoreDefinition = {
    "GrayscaleCore", "Colors",
    "Converts the image to gray using one of several combinations of its color channels.",
    "Grayscale.php", kInputs, kOutputs, &createModule<GrayscaleCore>};

}  // namespace oc::modules
