// The byte-wise larger and smaller of two runs of bytes built with AVX2 (extremes_avx2.cpp), for
// processors that have it. Kernel files include only what they need, so that no inline function
// shared with other files is compiled there with the wider instruction set.
#pragma once
#include <cstddef>

namespace oc::smooth {

// out[k] = max(x[k], y[k]) (or min) for whole blocks of 32 bytes from k = 0; `out` may be `x` or
// `y`. Returns the number of bytes written; the caller does the rest.
std::size_t largerBytesAvx2(const unsigned char* x, const unsigned char* y, unsigned char* out, std::size_t bytes);
std::size_t smallerBytesAvx2(const unsigned char* x, const unsigned char* y, unsigned char* out, std::size_t bytes);

}  // namespace oc::smooth
