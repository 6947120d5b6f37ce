// The labelling kernels built with SSSE3 (labeling_ssse3.cpp), for processors that have it.
// Kernel files include only what they need, so that no inline function shared with other files is
// compiled there with the wider instruction set.
#pragma once
#include <cstddef>
#include <cstdint>

namespace oc::blob {

// The colour keys of the first pixels of a row (3 bytes each), four per 16-byte load, for as long
// as a load stays inside the `count` pixels. Returns the first pixel left for the plain loop.
std::size_t fillKeysSsse3(const unsigned char* pixels, std::size_t count, std::uint32_t* keys);

}  // namespace oc::blob
