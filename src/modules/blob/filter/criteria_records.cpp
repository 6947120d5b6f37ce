// Criteria rated from the blob records alone: colour sums, area, bounding box, perimeter, centre.
#include "modules/blob/filter/criteria.h"
#include "modules/blob/filter/filter_run.h"

namespace oc::blob {

std::span<const CriterionRate> recordCriteria() { return {}; }

}  // namespace oc::blob
