#include "modules/blob/filter/region_measures.h"

namespace oc::blob {

void RegionMeasures::invalidate() {}

void RegionMeasures::findNeighbours(FilterRun&, int) {}

std::span<const NeighbourContact> RegionMeasures::neighboursOf(std::uint32_t) const { return {}; }

}  // namespace oc::blob
