// Criteria rated from holes, thickness, neighbour contacts and inner/outer blobs.
#include "modules/blob/filter/criteria.h"
#include "modules/blob/filter/filter_run.h"
#include "modules/blob/filter/region_measures.h"

namespace oc::blob {

std::span<const CriterionRate> regionCriteria() { return {}; }

}  // namespace oc::blob
