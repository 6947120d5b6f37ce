// Chamfer distance fields over the labelled image: the thickness of the blobs and the neighbour
// zones grown from the kept blobs.
#include <algorithm>
#include <bit>
#include <new>

#include "modules/blob/filter/filter_run.h"
#include "modules/blob/filter/region_measures.h"

namespace oc::blob {

namespace {

constexpr std::uint32_t kStraight = 3;
constexpr std::uint32_t kDiagonal = 4;
constexpr std::uint32_t kUnreached = 1u << 30;   // above any distance a pass can produce
constexpr std::uint32_t kThicknessEdge = 1000;   // the image edge is no black pixel
constexpr std::uint32_t kNeighbourEdge = 10000;  // the image edge is no seed

// One pass of the 3-4 chamfer along row y inside the frame, in the direction `side` (1 rightwards,
// -1 leftwards): each pixel takes the shortest way through the pixel before it in the row and its
// three neighbours in row `otherY`, which the same pass made before. With kCarryZones it also takes
// the zone of the neighbour it came through. The pixel before stays in registers.
template <bool kCarryZones>
void sweepRow(std::uint32_t* distance, std::uint32_t* zones, std::ptrdiff_t w, std::ptrdiff_t y,
              std::ptrdiff_t otherY, std::ptrdiff_t side) {
    std::uint32_t* row = distance + y * w;
    const std::uint32_t* other = distance + otherY * w;
    std::uint32_t* zoneRow = kCarryZones ? zones + y * w : nullptr;
    const std::uint32_t* zoneOther = kCarryZones ? zones + otherY * w : nullptr;
    const std::ptrdiff_t start = side > 0 ? 1 : w - 2;  // the pixel after the frame column
    std::uint32_t previous = row[start - side];
    std::uint32_t previousZone = kCarryZones ? zoneRow[start - side] : 0;
    for (std::ptrdiff_t x = start; x >= 1 && x <= w - 2; x += side) {
        std::uint32_t best = row[x];
        std::uint32_t zone = 0;
        if constexpr (kCarryZones) zone = zoneRow[x];
        if (best != 0) {
            auto through = [&](std::uint32_t d, std::uint32_t step, std::uint32_t from) {
                if (d + step < best) {
                    best = d + step;
                    zone = from;
                }
            };
            auto zoneAt = [&](std::ptrdiff_t at) { return kCarryZones ? zoneOther[at] : 0u; };
            through(previous, kStraight, previousZone);
            through(other[x - side], kDiagonal, zoneAt(x - side));
            through(other[x], kStraight, zoneAt(x));
            through(other[x + side], kDiagonal, zoneAt(x + side));
            row[x] = best;
            if constexpr (kCarryZones) zoneRow[x] = zone;
        }
        previous = best;
        previousZone = zone;
    }
}

// The 3-4 chamfer distance transform in two raster passes (forward, then backward) over the pixels
// inside the one-pixel frame, whose distances stay as the caller set them. Pixels at distance 0
// are sources. With kCarryZones every pixel ends with the zone of its nearest source.
template <bool kCarryZones>
void chamferPasses(std::uint32_t* distance, std::uint32_t* zones, int width, int height) {
    for (std::ptrdiff_t y = 1; y < height - 1; ++y) sweepRow<kCarryZones>(distance, zones, width, y, y - 1, 1);
    for (std::ptrdiff_t y = height - 2; y >= 1; --y) sweepRow<kCarryZones>(distance, zones, width, y, y + 1, -1);
}

// Sets the outermost rows and columns to `edge`.
void setEdgeDistances(std::uint32_t* distance, int width, int height, std::uint32_t edge) {
    const std::size_t w = static_cast<std::size_t>(width);
    std::fill(distance, distance + w, edge);
    std::fill(distance + w * (height - 1), distance + w * height, edge);
    for (std::size_t y = 1; y + 1 < static_cast<std::size_t>(height); ++y) {
        distance[y * w] = distance[y * w + w - 1] = edge;
    }
}

}  // namespace

// ---- Thickness --------------------------------------------------------------------------------

bool RegionMeasures::ensureThickness(FilterRun& run) {
    if (thicknessMade_) return true;
    const int width = run.width();
    const int height = run.height();
    if (!allocatePixels(static_cast<std::size_t>(width) * height)) return false;
    thicknessMade_ = true;
    const std::uint32_t* labels = run.labels();
    std::uint32_t* distance = distances_.data();
    for (std::size_t i = 0; i < distances_.size(); ++i) distance[i] = labels[i] == 0 ? 0 : kUnreached;
    setEdgeDistances(distance, width, height, kThicknessEdge);
    chamferPasses<false>(distance, nullptr, width, height);

    const std::ptrdiff_t w = width;
    for (std::ptrdiff_t y = 1; y < height - 1; ++y) {
        for (std::ptrdiff_t i = y * w + 1; i < y * w + w - 1; ++i) {
            if (labels[i] == 0) continue;
            std::uint32_t& thickness = run.record(labels[i]).thickness;
            thickness = std::max(thickness, distance[i]);
        }
    }
    // Ridge pixels: no 8-neighbour lies further from black.
    std::fill(ridgeSum_.begin(), ridgeSum_.begin() + run.nextLabel(), 0);
    std::fill(ridgeCount_.begin(), ridgeCount_.begin() + run.nextLabel(), 0);
    const std::ptrdiff_t around[8] = {-w - 1, -w, -w + 1, -1, 1, w - 1, w, w + 1};
    for (std::ptrdiff_t y = 1; y < height - 1; ++y) {
        for (std::ptrdiff_t i = y * w + 1; i < y * w + w - 1; ++i) {
            const std::uint32_t label = labels[i];
            if (label == 0) continue;
            const std::uint32_t thickness = run.record(label).thickness;
            if (thickness <= 3) continue;
            const std::uint32_t d = distance[i];
            bool ridge = true;
            for (int k = 0; k < 8 && ridge; ++k) ridge = distance[i + around[k]] <= d;
            if (!ridge) continue;
            ridgeSum_[label] += std::uint64_t{d} * 100 / thickness;
            ++ridgeCount_[label];
        }
    }
    for (std::uint32_t label : run.blobs()) {
        const std::uint32_t count = ridgeCount_[label];
        run.record(label).ridgeRatio = count == 0 ? 0 : static_cast<std::int32_t>(ridgeSum_[label] / count);
    }
    return true;
}

// ---- Neighbours -------------------------------------------------------------------------------

bool RegionMeasures::findNeighbours(FilterRun& run, int otherTab) {
    listedLabels_ = 0;
    const int width = run.width();
    const int height = run.height();
    if (!allocatePixels(static_cast<std::size_t>(width) * height)) return false;
    seedNeighbourZones(run, otherTab);
    chamferPasses<true>(distances_.data(), zones_.data(), width, height);
    if (!findContacts(run)) return false;
    listNeighbours(run.nextLabel());
    return true;
}

// Pixels of the seed blobs start at distance 0 carrying their label; every other pixel (black or
// of another blob) is background to be reached, the image's outermost rows and columns without a
// label.
void RegionMeasures::seedNeighbourZones(const FilterRun& run, int otherTab) {
    for (std::uint32_t label = 0; label < run.nextLabel(); ++label) seed_[label] = 0;
    for (std::uint32_t label : run.blobs()) {
        seed_[label] = run.isKept(label) || run.isKeptOn(label, otherTab) ? 1 : 0;
    }
    const std::uint32_t* labels = run.labels();
    std::uint32_t* zones = zones_.data();
    std::uint32_t* distance = distances_.data();
    for (std::size_t i = 0; i < zones_.size(); ++i) {
        const bool seed = seed_[labels[i]] != 0;
        zones[i] = seed ? labels[i] : 0;
        distance[i] = seed ? 0 : kUnreached;
    }
    setEdgeDistances(distance, run.width(), run.height(), kNeighbourEdge);
}

// Every pair of 8-adjacent pixels of different zones, one of them background, is a contact of the
// two zones' blobs. Each pixel pair is looked at once (right, lower-left, lower and lower-right of
// each pixel). The distance met is that of the background pixel, the smaller of the two when both
// are background: about half the gap between the blobs.
bool RegionMeasures::findContacts(const FilterRun& run) {
    if (!preparePairs(run.nextLabel())) return false;
    const std::ptrdiff_t w = run.width();
    const int height = run.height();
    const std::uint32_t* zones = zones_.data();
    const std::uint32_t* distance = distances_.data();
    const std::ptrdiff_t ahead[4] = {1, w - 1, w, w + 1};
    for (std::ptrdiff_t y = 1; y < height - 1; ++y) {
        for (std::ptrdiff_t i = y * w + 1; i < y * w + w - 1; ++i) {
            const std::uint32_t zone = zones[i];
            if (zone == 0) continue;
            for (std::ptrdiff_t step : ahead) {
                const std::ptrdiff_t j = i + step;
                const std::uint32_t other = zones[j];
                if (other == 0 || other == zone) continue;
                const std::uint32_t a = distance[i];
                const std::uint32_t b = distance[j];
                if (a == 0 && b == 0) continue;  // two seed pixels: no background between them
                addContact(zone, other, a == 0 ? b : b == 0 ? a : std::min(a, b));
            }
        }
    }
    return true;
}

// At most 5 pairs per label in use are recorded (so at most 10 list entries per label). The index
// has at least twice as many slots as pairs, a power of two; slots used by the previous call are
// emptied.
bool RegionMeasures::preparePairs(std::uint32_t labels) {
    for (const NeighbourPair& pair : pairs_) pairIndex_[pair.slot] = 0;
    pairs_.clear();
    lastPair_ = 0;
    pairCap_ = 5 * static_cast<std::size_t>(labels > 0 ? labels - 1 : 0);
    const std::size_t slots = std::bit_ceil(std::max<std::size_t>(2 * pairCap_, 16));
    try {
        if (pairIndex_.size() < slots) {
            pairIndex_.assign(slots, 0);
            pairIndexBits_ = std::countr_zero(slots);
        }
        pairs_.reserve(pairCap_);
        entries_.reserve(2 * pairCap_);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void RegionMeasures::addContact(std::uint32_t a, std::uint32_t b, std::uint32_t distance) {
    const std::uint32_t low = std::min(a, b);
    const std::uint32_t high = std::max(a, b);
    NeighbourPair* pair = nullptr;
    if (lastPair_ != 0 && pairs_[lastPair_ - 1].low == low && pairs_[lastPair_ - 1].high == high) {
        pair = &pairs_[lastPair_ - 1];
    } else {
        const std::uint64_t key = (std::uint64_t{low} << 32) | high;
        const std::size_t mask = pairIndex_.size() - 1;
        std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - pairIndexBits_));
        while (pairIndex_[slot] != 0) {
            NeighbourPair& found = pairs_[pairIndex_[slot] - 1];
            if (found.low == low && found.high == high) {
                pair = &found;
                break;
            }
            slot = (slot + 1) & mask;
        }
        if (pair == nullptr) {
            if (pairs_.size() >= pairCap_) return;  // the table is full: the contact is dropped
            pairs_.push_back({low, high, 0, distance, static_cast<std::uint32_t>(slot)});
            pairIndex_[slot] = static_cast<std::uint32_t>(pairs_.size());
            pair = &pairs_.back();
        }
        lastPair_ = pairIndex_[slot];
    }
    ++pair->contacts;
    pair->distance = std::min(pair->distance, distance);
}

// The lists per blob, each pair entered into both: counts, then start positions, then entries.
void RegionMeasures::listNeighbours(std::uint32_t labels) {
    std::fill(listStart_.begin(), listStart_.begin() + labels + 1, 0);
    for (const NeighbourPair& pair : pairs_) {
        ++listStart_[pair.low + 1];
        ++listStart_[pair.high + 1];
    }
    for (std::uint32_t label = 0; label < labels; ++label) listStart_[label + 1] += listStart_[label];
    entries_.resize(2 * pairs_.size());
    // listStart_[label] serves as the write position and ends at the next blob's start.
    for (const NeighbourPair& pair : pairs_) {
        entries_[listStart_[pair.low]++] = {pair.high, pair.contacts, pair.distance};
        entries_[listStart_[pair.high]++] = {pair.low, pair.contacts, pair.distance};
    }
    for (std::uint32_t label = labels; label > 0; --label) listStart_[label] = listStart_[label - 1];
    listStart_[0] = 0;
    listedLabels_ = labels;
}

}  // namespace oc::blob
