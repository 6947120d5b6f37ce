// Object masks of 3-byte pixels built with SSSE3 (object_masks_ssse3.cpp), for processors that
// have it. They work on whole blocks of 16 pixels and return the first pixel left for the plain
// loops. Kernel files include only what they need, so that no inline function shared with other
// files is compiled there with the wider instruction set.
#pragma once
#include <cstddef>

namespace oc::morphology {

// mask[i] = 255 where pixel i has a non-zero byte, else 0.
std::size_t objectMaskSsse3(const unsigned char* image, std::size_t pixels, unsigned char* mask);

// Every byte of pixel i ANDed with mask[i].
std::size_t keepMaskedSsse3(unsigned char* image, const unsigned char* mask, std::size_t pixels);

// Pixel i becomes `colour` where mask[i] is 255 (and stays where it is 0).
std::size_t paintMaskedSsse3(unsigned char* image, const unsigned char* mask, std::size_t pixels,
                             const unsigned char* colour);

// Sets `found` when a pixel whose mask byte is 255 differs from `colour`.
std::size_t findOtherColourSsse3(const unsigned char* image, const unsigned char* mask, std::size_t pixels,
                                 const unsigned char* colour, bool& found);

}  // namespace oc::morphology
