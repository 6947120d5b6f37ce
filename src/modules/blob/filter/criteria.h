// The criteria of the blob filter: their names and ids (the ids are stored in saved programs), and
// the routines that rate the blobs kept on the current tab.
#pragma once
#include <cstdint>
#include <span>

#include "modules/blob/filter/filter_entry.h"

namespace oc::blob {

class FilterRun;

// Writes a weight between 0 and 1 (through FilterRun::setWeight) for the kept blobs it rates.
using RateCriterion = void (*)(FilterRun& run, FilterSpec& filter);

struct CriterionRate {
    int id;
    RateCriterion rate;
};

// The rating routines, one table per group of measurements they draw on.
std::span<const CriterionRate> recordCriteria();   // sums, area, box, perimeter, centre (criteria_records.cpp)
std::span<const CriterionRate> regionCriteria();   // holes, thickness, neighbours, inner/outer (criteria_regions.cpp)
std::span<const CriterionRate> outlineCriteria();  // traced outlines (criteria_outline.cpp)
std::span<const CriterionRate> imageCriteria();    // pixels of a named image (criteria_image.cpp)

// A row of the criterion list as hosts show it: id 0 marks a category heading.
struct CriterionName {
    const char* name;
    int id;
};
std::span<const CriterionName> criterionNames();
// The display name of an id (the first row that carries it); null for an unknown id or 0.
const char* criterionName(int id);
// Criteria that give only 1 or 0.
bool isYesNoCriterion(int id);
// Criteria whose weights go into the filter's array when it creates one.
bool criterionFillsArray(int id);
// Rates the kept blobs of the run's current tab with the filter's criterion; an unknown id rates
// nothing.
void rateBlobs(FilterRun& run, FilterSpec& filter);

}  // namespace oc::blob
