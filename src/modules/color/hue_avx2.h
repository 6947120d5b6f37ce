// The HSV_Channel and HLS_Channel grey and packed channels compiled for AVX2 (hue_avx2.cpp), for
// processors that have it.
#pragma once
#include <cstddef>

namespace oc::color {

// Channels 1..4; false (pixels unchanged) for other values.
bool hsvRunAvx2(unsigned char* image, std::size_t pixels, int channel);
bool hlsRunAvx2(unsigned char* image, std::size_t pixels, int channel);

}  // namespace oc::color
