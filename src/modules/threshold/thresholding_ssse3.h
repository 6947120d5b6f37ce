// The thresholding kernels built with SSSE3 (thresholding_ssse3.cpp), for processors that have
// it. They work on whole blocks of 16 pixels and return where the plain loops take over. Kernel
// files include only what they need, so that no inline function shared with other files is
// compiled there with the wider instruction set.
#pragma once
#include <cstddef>
#include <cstdint>

namespace oc::threshold {

// How a band's foreground is presented: every byte becomes (foreground, flipped by `invert`) AND
// the saved byte (`keepSaved`) or 255.
struct Presentation {
    unsigned char invert;
    bool keepSaved;
};

// drawBand over whole blocks, the value compared being the sum of a pixel's bytes or their spread
// (largest minus smallest); low <= high. Returns the first byte left for the plain pass.
std::size_t drawIntensityBandSsse3(unsigned char* image, const unsigned char* saved, std::size_t bytes, int low,
                                   int high, Presentation how);
std::size_t drawSaturationBandSsse3(unsigned char* image, const unsigned char* saved, std::size_t bytes, int low,
                                    int high, Presentation how);

// The pixel sums 0 ... 765 of whole blocks counted into four tables taken in turn, so that
// neighbouring pixels rarely wait on the same counter. Returns the first byte left for the plain
// pass.
constexpr std::size_t kPixelSumCount = 766;
std::size_t countPixelSumsSsse3(const unsigned char* image, std::size_t bytes,
                                std::uint32_t (*counts)[kPixelSumCount]);

// Grey values (the truncated mean of the three bytes) of whole blocks. Returns the first pixel
// left for the plain pass.
std::size_t grayValuesSsse3(const unsigned char* image, std::size_t pixels, unsigned char* gray);

}  // namespace oc::threshold
