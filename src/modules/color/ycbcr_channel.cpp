// YCbCr_Channel: converts the image to luminance and chroma (YCbCr) and shows one component.
// The rules are in ycbcr_rules.h.
#include <cstddef>

#include "core/module_definition.h"
#include "modules/color/channel_module.h"
#include "modules/color/ycbcr_avx2.h"
#include "modules/color/ycbcr_rules.h"
#include "modules/definitions.h"
#include "platform/cpu_features.h"

namespace oc::modules {

namespace {

// Processors with AVX2 run the rules compiled for it.
bool ycbcrChannelRun(unsigned char* image, std::size_t pixels, int channel) {
#if OCULANE_X86_KERNELS
    if (canUse(InstructionSet::kAvx2)) return color::ycbcrRunAvx2(image, pixels, channel);
#endif
    return color::ycbcrRun(image, pixels, channel);
}

}  // namespace

class YCbCrCore final : public color::ChannelModule<ycbcrChannelRun> {};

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
