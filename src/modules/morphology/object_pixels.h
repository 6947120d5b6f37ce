// What the morphology modules call an object pixel: one with any of its three bytes non-zero; a
// background pixel has all three at 0.
#pragma once

namespace oc::morphology {

inline bool isObject(const unsigned char* pixel) { return (pixel[0] | pixel[1] | pixel[2]) != 0; }

}  // namespace oc::morphology
