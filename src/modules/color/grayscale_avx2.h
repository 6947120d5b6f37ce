// The grey rules of Grayscale compiled for AVX2 (grayscale_avx2.cpp), for processors that have it.
#pragma once
#include <cstddef>

namespace oc::color {

// Applies grey method 0..12 to `pixels` pixels; false (pixels unchanged) for any other method.
bool grayscaleRunAvx2(unsigned char* image, std::size_t pixels, int method);

}  // namespace oc::color
