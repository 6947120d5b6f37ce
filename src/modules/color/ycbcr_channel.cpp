// YCbCr_Channel: converts the image to luminance and chroma (YCbCr) and shows one component.
// The rules are in ycbcr_rules.h; processors with AVX2 run them compiled for it.
#include <cstddef>

#include "core/module_definition.h"
#include "modules/color/ycbcr_avx2.h"
#include "modules/color/ycbcr_rules.h"
#include "modules/definitions.h"
#include "platform/cpu_features.h"

namespace oc::modules {

class YCbCrCore final : public virtual ModuleCore {
public:
    YCbCrCore() { declareInt("channel", channel_, 0); }

    // A channel outside 0..5 is no option of the list: the image is left unchanged.
    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
#if OCULANE_X86_KERNELS
        if (canUse(InstructionSet::kAvx2)) {
            color::ycbcrRunAvx2(image, pixels, channel_);
            return 1;
        }
#endif
        color::ycbcrRun(image, pixels, channel_);
        return 1;
    }

private:
    int channel_ = 0;
};

namespace {
constexpr const char* kInputs =
    "channel,list,0:Y Luminance;1:Cb Chroma Blue;2:Cr Chroma Red;3:CbCr Chroma;4:YCbCr as RGB;5:RGB as YCbCr,Channel,Options,The YCbCr component to show as a gray image, or the conversion to apply to the whole pixel\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition YCbCrCoreDefinition = {
    "YCbCrCore", "Colors",
    "Converts the image to the YCbCr color space and shows the chosen component.",
    "YCbCr_Channel.php", kInputs, kOutputs, &createModule<YCbCrCore>};

}  // namespace oc::modules
