// The zero-crossing test shared by LoG_Edge, DoG_Edge and DoB_Edge.
#pragma once
#include <cstdint>

namespace oc::edge {

// Clears the image (width x height pixels of 3 bytes) and sets to 255 every byte of an interior
// pixel whose value is above 0 while one of its eight neighbours has a value below 0 at the same
// byte. `values` holds one value per image byte, in the image's layout. Instantiated for 16-bit
// responses and 8-bit signs.
template <typename Value>
void markZeroCrossings(const Value* values, unsigned char* image, int width, int height);

extern template void markZeroCrossings<std::int16_t>(const std::int16_t*, unsigned char*, int, int);
extern template void markZeroCrossings<std::int8_t>(const std::int8_t*, unsigned char*, int, int);

}  // namespace oc::edge
