/*
 * Resets, sizes and reads the RegionMeasures buffers. invalidate clears the made flags, so the
 * next ensureHoles or ensureThickness measures again. It also sets listedLabels_ to 0, so
 * neighboursOf answers with an empty span until the lists are made anew. allocatePixels turns an
 * allocation failure into a false result instead of an exception.
 */
#include "modules/blob/filter/region_measures.h"

#include <algorithm>
#include <new>

#include "modules/blob/filter/filter_entry.h"

namespace oc::blob {

void RegionMeasures::invalidate() {
    blackRegionsMade_ = false;
    thicknessMade_ = false;
    holes_.clear();
    largestHoleCount_ = 0;
    listedLabels_ = 0;
}

// Per-pixel and per-row buffers follow the image size; per-label tables are sized once for the label limit.
bool RegionMeasures::allocatePixels(int width, int height) {
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    try {
        // All per-label tables are resized together, so the size of outer_ alone tells whether
        // that was done.
        if (outer_.size() != kFilterRecords) {
            regionArea_.resize(kFilterRecords);
            regionOwner_.resize(kFilterRecords);
            regionOpen_.resize(kFilterRecords);
            outer_.resize(kFilterRecords);
            ridgeSum_.resize(kFilterRecords);
            ridgeCount_.resize(kFilterRecords);
            seedZone_.resize(kFilterRecords);
            recentPair_.resize(kFilterRecords);
            // One extra entry: a label's list ends where the next label's list starts.
            listStart_.resize(kFilterRecords + 1);
            holes_.reserve(kFilterRecords);
        }
        mask_.resize(pixels);
        zones_.resize(pixels);
        neighbourZones_.resize(pixels);
        distances_.resize(pixels);
        sweep_.resize(3 * static_cast<std::size_t>(width));
        meets_.resize(static_cast<std::size_t>(width));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

std::vector<std::uint8_t>& RegionMeasures::clearedBlobFlags(std::uint32_t labels) {
    if (flags_.size() < kFilterRecords) flags_.resize(kFilterRecords);
    // Only the first `labels` flags are cleared, capped at the storage size.
    std::fill(flags_.begin(), flags_.begin() + std::min<std::size_t>(labels, flags_.size()), 0);
    return flags_;
}

std::span<const NeighbourContact> RegionMeasures::neighboursOf(std::uint32_t label) const {
    if (label >= listedLabels_) return {};
    return {entries_.data() + listStart_[label], listStart_[label + 1] - listStart_[label]};
}

}  // namespace oc::blob
