// The division of whole-window sums for the box means built with AVX2 (box_means_avx2.cpp), for
// processors that have it. Kernel files include only what they need, so that no inline function
// shared with other files is compiled there with the wider instruction set.
#pragma once
#include <cstddef>
#include <cstdint>

namespace oc::smooth {

// The sum of one whole window per output byte i: the sum over t of added[t][i], less taken[i]
// when `taken` is given.
struct WindowSumTerms {
    const std::uint32_t* const* added;
    int addedCount;
    const std::uint32_t* taken;  // may be null
};

// out[i] = the floor of (window sum i) / divisor, for whole blocks of 16 outputs from i = 0, taken
// as (sum + 0.5) * reciprocal truncated (exact for sums up to 256 x divisor, divisors up to 10000).
// Returns the number of outputs written; the caller does the rest.
std::size_t windowMeansAvx2(const WindowSumTerms& terms, unsigned char* out, std::size_t count, float reciprocal);

// prefix entry (x + 1, c) = the sum of sums entries (0 ... x, c), for pixels x of 3 entries from
// x = 0 up to the last pixel but one. Returns the number of pixels done; the caller does the rest.
std::size_t prefixAlongRowAvx2(const std::uint32_t* sums, std::uint32_t* prefix, std::size_t pixels);

// sums[i] += added[i] - taken[i] for whole blocks of 16 from i = 0, either row of bytes left out
// when null. Returns the number of sums updated; the caller does the rest.
std::size_t updateColumnSumsAvx2(std::uint32_t* sums, const unsigned char* added, const unsigned char* taken,
                                 std::size_t count);

}  // namespace oc::smooth
