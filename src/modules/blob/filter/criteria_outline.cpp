// Criteria rated from the traced outlines of the blobs.
#include "modules/blob/filter/criteria.h"
#include "modules/blob/filter/filter_run.h"
#include "modules/blob/filter/outline_measures.h"

namespace oc::blob {

std::span<const CriterionRate> outlineCriteria() { return {}; }

}  // namespace oc::blob
