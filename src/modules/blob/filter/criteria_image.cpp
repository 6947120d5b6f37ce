// Criteria rated from the pixels of a named image under each blob.
#include "modules/blob/filter/criteria.h"
#include "modules/blob/filter/filter_run.h"

namespace oc::blob {

std::span<const CriterionRate> imageCriteria() { return {}; }

}  // namespace oc::blob
