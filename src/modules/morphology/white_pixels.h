// What the modules with a "threshold" setting (Collapse, DiagonalFill, Side_Fill) call white: a
// pixel whose intensity, the mean of its three bytes, is above the threshold.
#pragma once

#include "core/catalog_text.h"

namespace oc::morphology {

constexpr IntRange kWhiteThresholdRange{0, 255};
constexpr int kDefaultWhiteThreshold = 127;

inline bool isWhite(const unsigned char* pixel, int threshold) { return pixel[0] + pixel[1] + pixel[2] > 3 * threshold; }

}  // namespace oc::morphology
