// The Convolution_Filter kernel built with AVX2 (convolution_avx2.cpp), for processors that have
// it. Kernel files include only what they need, so that no inline function shared with other files
// is compiled there with the wider instruction set.
#pragma once
#include <cstddef>
#include <cstdint>

namespace oc::smooth {

// A kernel whose weighted sums of bytes fit 16 bits, over rows of bytes: tap (r, c) weighs byte
// i + 3 c of rows[r] for output byte i.
struct ShortKernelRows {
    const unsigned char* const* rows;  // one per kernel row
    const std::int16_t* weights;       // width x height, row by row
    int width, height;
};

// out[i] = the weighted sum i divided by `factor` in single precision and truncated, plus `bias`,
// clamped to 0 ... 255 and truncated, for whole blocks of 32 bytes from i = 0. Returns the number
// of bytes written; the caller does the rest.
std::size_t convolveShortAvx2(const ShortKernelRows& kernel, float factor, float bias, unsigned char* out,
                              std::size_t count);

}  // namespace oc::smooth
