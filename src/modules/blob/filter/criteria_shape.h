// Shape criteria rated from the traced outlines (polygon fits, smoothness, radial directions,
// template bitmaps), and the rule that grades blobs against the best of them.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "modules/blob/filter/criteria.h"

namespace oc::blob {

// Part of outlineCriteria(): the criteria of criteria_shape.cpp.
std::span<const CriterionRate> shapeCriteria();

// Gives every blob of `kept` its score (indexed by label, 0 or more) divided by the largest score
// among them, so the best blob gets 1; all get 0 when no score is above 0.
void rateRelativeToBest(FilterRun& run, std::span<const std::uint32_t> kept, const std::vector<float>& scores);

}  // namespace oc::blob
