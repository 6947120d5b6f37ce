/*
 * Compiles the grey rules into this file's own private AVX2 copy.
 */
#include "modules/color/grayscale_avx2.h"

#include "platform/cpu_features.h"

#if OCULANE_X86_KERNELS
#include "modules/color/grayscale_rules.h"

namespace oc::color {

// Returns false for methods outside 0..12.
bool grayscaleRunAvx2(unsigned char* image, std::size_t pixels, int method) { return grayscaleRun(image, pixels, method); }

}  // namespace oc::color
#endif
