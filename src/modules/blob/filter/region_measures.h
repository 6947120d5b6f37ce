// Measurements of the blob filter that need passes of their own over the labelled image: holes,
// inner and outer blobs, thickness and ridge ratio (chamfer distances), and neighbour contacts.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace oc::blob {

class FilterRun;

// One neighbour of a blob: the other blob's label, the number of adjacent pixel pairs found and
// the smallest chamfer distance met at them (3 per straight pixel step).
struct NeighbourContact {
    std::uint32_t other = 0;
    std::uint32_t contacts = 0;
    std::uint32_t distance = 0;
};

class RegionMeasures {
public:
    // Forgets everything measured: called at the start of every run.
    void invalidate();

    // Neighbour zones grown from the blobs kept on the run's current tab, and also from those kept
    // on `otherTab` when it is a tab number 0 ... 5; made anew at every call.
    void findNeighbours(FilterRun& run, int otherTab = -1);
    // The neighbours of a blob found by the last findNeighbours.
    std::span<const NeighbourContact> neighboursOf(std::uint32_t label) const;
};

}  // namespace oc::blob
