// Grayscale: turns the image gray by one of thirteen channel combinations.
// The rules are in grayscale_rules.h (byte 2 red); processors with AVX2 run them compiled for it.
#include <cstddef>

#include "core/module_definition.h"
#include "modules/color/grayscale_avx2.h"
#include "modules/color/grayscale_rules.h"
#include "modules/definitions.h"
#include "platform/cpu_features.h"

namespace oc::modules {

class GrayscaleCore final : public virtual ModuleCore {
public:
    GrayscaleCore() { declareInt("method", method_, 0); }

    // A method outside 0..12 is no option of the list: the image is left unchanged.
    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
#if OCULANE_X86_KERNELS
        if (canUse(InstructionSet::kAvx2)) {
            color::grayscaleRunAvx2(image, pixels, method_);
            return 1;
        }
#endif
        color::grayscaleRun(image, pixels, method_);
        return 1;
    }

private:
    int method_ = 0;
};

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
