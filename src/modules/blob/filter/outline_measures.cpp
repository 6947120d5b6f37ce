/*
 * Defines the per-run reset of OutlineMeasures, which keeps no measured state.
 */
#include "modules/blob/filter/outline_measures.h"

namespace oc::blob {

void OutlineMeasures::invalidate() {}

}  // namespace oc::blob
