/*
 * Compiles the HSV and HLS channel rules into this file's own private AVX2 copy.
 */
#include "modules/color/hue_avx2.h"

#include "platform/cpu_features.h"

#if OCULANE_X86_KERNELS
#include "modules/color/hue_rules.h"

namespace oc::color {

// Both return false, leaving pixels unchanged, for channels outside 1..4.
bool hsvRunAvx2(unsigned char* image, std::size_t pixels, int channel) { return hsvRun(image, pixels, channel); }
bool hlsRunAvx2(unsigned char* image, std::size_t pixels, int channel) { return hlsRun(image, pixels, channel); }

}  // namespace oc::color
#endif
