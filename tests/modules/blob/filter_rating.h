// Rating the blobs of a started filter run with one criterion, as the blob filter tests do.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "modules/blob/filter/criteria.h"
#include "modules/blob/filter/filter_run.h"

namespace oc::testing {

// Rates the kept blobs of the run's current tab with `criterion` and its parameters, given as
// (key, value) pairs of texts.
template <class Parameters>
void rateWith(blob::FilterRun& run, int criterion, const Parameters& parameters) {
    blob::FilterSpec filter;
    filter.criterion = criterion;
    for (const auto& [key, value] : parameters) filter.set(std::string(key).c_str(), std::string(value));
    blob::rateBlobs(run, filter);
}

// The weight of every blob on the run's current tab, in label order.
inline std::vector<float> weightsOf(const blob::FilterRun& run) {
    std::vector<float> weights;
    for (std::uint32_t label : run.blobs()) weights.push_back(run.weight(label));
    return weights;
}

}  // namespace oc::testing
