// Black regions of the labelled image: the holes of the blobs and the outer blobs.
#include <algorithm>

#include "modules/blob/filter/filter_run.h"
#include "modules/blob/filter/region_measures.h"

namespace oc::blob {

bool RegionMeasures::ensureHoles(FilterRun& run) { return measureBlackRegions(run); }

bool RegionMeasures::ensureOuter(FilterRun& run) { return measureBlackRegions(run); }

// One labelling of the black pixels serves both the holes and the outer blobs, once per run.
bool RegionMeasures::measureBlackRegions(FilterRun& run) {
    if (blackRegionsMade_) return true;
    if (!allocatePixels(run.width(), run.height())) return false;
    blackRegionsMade_ = true;
    labelBlackRegions(run);
    markOpenRegions(run);
    gatherRegionsAndOuterBlobs(run);
    countHoles(run);
    return true;
}

// Black pixels (no blob label) are labelled 8-connected with a table of their own; every label is
// then made to point at its region's root.
void RegionMeasures::labelBlackRegions(const FilterRun& run) {
    const std::uint32_t* labels = run.labels();
    const std::size_t pixels = mask_.size();
    for (std::size_t i = 0; i < pixels; ++i) mask_[i] = labels[i] == 0 ? 1 : 0;
    const LabelRules rules{0, kFilterRecords, true, false};  // labels 1 ... 57599, the last shared
    blackLabels_ = scanLabels(mask_.data(), zones_.data(), run.width(), run.height(), rules, blackTable_);
    std::uint32_t* parent = blackTable_.parent.data();
    for (std::uint32_t label = 1; label < blackLabels_; ++label) parent[label] = parent[parent[label]];
    std::fill(regionArea_.begin(), regionArea_.begin() + blackLabels_, 0);
    std::fill(regionOpen_.begin(), regionOpen_.begin() + blackLabels_, 0);
}

// A region reaching the ring just inside the image's black frame is open background.
void RegionMeasures::markOpenRegions(const FilterRun& run) {
    const int width = run.width();
    const int height = run.height();
    const std::uint32_t* parent = blackTable_.parent.data();
    auto mark = [&](int x, int y) {
        const std::uint32_t zone = zones_[static_cast<std::size_t>(y) * width + x];
        if (zone != 0) regionOpen_[parent[zone]] = 1;
    };
    for (int x = 1; x < width - 1; ++x) {
        mark(x, 1);
        mark(x, height - 2);
    }
    for (int y = 1; y < height - 1; ++y) {
        mark(1, y);
        mark(width - 2, y);
    }
}

// Region areas and owners (the blob left of a region's first pixel in scan order), and outer
// blobs: a blob pixel on the ring touches the frame, any other touches outside black when one of
// its 8 neighbours lies in an open region. A row's black pixels come in runs of one region label,
// each run counted at once; blob pixels are looked at until their blob is known to be outer.
void RegionMeasures::gatherRegionsAndOuterBlobs(const FilterRun& run) {
    const int width = run.width();
    const int height = run.height();
    const std::ptrdiff_t w = width;
    const std::uint32_t* labels = run.labels();
    const std::uint32_t* zones = zones_.data();
    const std::uint32_t* parent = blackTable_.parent.data();
    std::fill(outer_.begin(), outer_.begin() + run.nextLabel(), 0);
    auto openAt = [&](std::ptrdiff_t i) { return zones[i] != 0 && regionOpen_[parent[zones[i]]] != 0; };
    const std::ptrdiff_t around[8] = {-w - 1, -w, -w + 1, -1, 1, w - 1, w, w + 1};
    for (std::ptrdiff_t y = 1; y < height - 1; ++y) {
        const bool ringRow = y == 1 || y == height - 2;
        std::ptrdiff_t x = 1;
        while (x < w - 1) {
            const std::ptrdiff_t i = y * w + x;
            const std::uint32_t zone = zones[i];
            if (zone != 0) {
                const std::ptrdiff_t first = x;
                while (x < w - 1 && zones[y * w + x] == zone) ++x;
                const std::uint32_t root = parent[zone];
                if (regionArea_[root] == 0) regionOwner_[root] = labels[i - 1];
                regionArea_[root] += static_cast<std::uint32_t>(x - first);
                continue;
            }
            const std::uint32_t label = labels[i];
            const bool ringPixel = ringRow || x == 1 || x == w - 2;
            ++x;
            if (label == 0 || outer_[label] != 0) continue;
            bool outside = ringPixel;
            for (int k = 0; k < 8 && !outside; ++k) outside = openAt(i + around[k]);
            outer_[label] = outside ? 1 : 0;
        }
    }
}

// Every closed region is a hole of its owner.
void RegionMeasures::countHoles(FilterRun& run) {
    const std::uint32_t* parent = blackTable_.parent.data();
    holes_.clear();
    largestHoleCount_ = 0;
    for (std::uint32_t region = 1; region < blackLabels_; ++region) {
        if (parent[region] != region || regionOpen_[region] != 0 || regionArea_[region] == 0) continue;
        const std::uint32_t owner = regionOwner_[region];
        if (owner == 0) continue;
        BlobRecord& record = run.record(owner);
        ++record.holeCount;
        record.holeArea += regionArea_[region];
        largestHoleCount_ = std::max(largestHoleCount_, record.holeCount);
        holes_.push_back({owner, regionArea_[region]});
    }
}

}  // namespace oc::blob
