// The YCbCr_Channel rules compiled for AVX2 (ycbcr_avx2.cpp), for processors that have it.
#pragma once
#include <cstddef>

namespace oc::color {

// Applies channel 0..5 to `pixels` pixels; false (pixels unchanged) for any other value.
bool ycbcrRunAvx2(unsigned char* image, std::size_t pixels, int channel);

}  // namespace oc::color
