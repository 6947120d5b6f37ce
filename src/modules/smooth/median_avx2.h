// The Median module's kernels built with AVX2 (median_avx2.cpp), for processors that have it.
// Kernel files include only what they need, so that no inline function shared with other files is
// compiled there with the wider instruction set.
#pragma once
#include <cstddef>
#include <cstdint>

namespace oc::smooth {

// intensities[i] = the sum of the three bytes of pixel i, for whole blocks of 16 pixels from i = 0
// that leave at least two pixels after them. Returns the number of pixels done; the caller does
// the rest.
std::size_t pixelIntensitiesAvx2(const unsigned char* pixels, std::int16_t* intensities, std::size_t count);

// The rows above, at and below a row of output: their pixels (3 bytes each) and intensities.
struct RowsOfThree {
    const unsigned char* pixels[3];
    const std::int16_t* intensities[3];
};

// Output pixels x = 1 ... width - 2 of a row whose windows of side 3 lie inside the image: the
// colour of the last pixel in row order of the 3 x 3 window whose intensity is the window's median.
// `columns` holds 3 x width values of scratch. Returns the number of pixels done from x = 1: all of
// them, or 0 for rows of fewer than 18 pixels, which the caller does.
std::size_t mediansOfThreeAvx2(const RowsOfThree& rows, std::int16_t* columns, unsigned char* out, std::size_t width);

}  // namespace oc::smooth
