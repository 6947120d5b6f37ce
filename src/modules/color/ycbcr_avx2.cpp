/*
 * Gives the AVX2 entry point its own copy of the YCbCr rules, built only when x86 kernels are
 * enabled.
 */
#include "modules/color/ycbcr_avx2.h"

#include "platform/cpu_features.h"

#if OCULANE_X86_KERNELS
#include "modules/color/ycbcr_rules.h"

namespace oc::color {

// Calls this file's private copy of ycbcrRun, so its results match the plain path.
bool ycbcrRunAvx2(unsigned char* image, std::size_t pixels, int channel) { return ycbcrRun(image, pixels, channel); }

}  // namespace oc::color
#endif
