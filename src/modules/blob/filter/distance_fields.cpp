// Chamfer distance fields over the labelled image: the thickness of the blobs and the neighbour
// zones grown from the kept blobs.
#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <type_traits>

#include "modules/blob/filter/distance_fields_sse41.h"
#include "modules/blob/filter/filter_run.h"
#include "modules/blob/filter/region_measures.h"
#include "platform/cpu_features.h"

namespace oc::blob {

namespace {

using Zone = RegionMeasures::Zone;
static_assert(kFilterRecords <= 65536, "every label fits a zone");
static_assert(std::is_same_v<Zone, std::uint16_t>, "the SSE4.1 sweep carries 16-bit zones");

constexpr std::uint32_t kUnreached = 1u << 30;   // above any distance a pass can produce
constexpr std::uint32_t kThicknessEdge = 1000;   // the image edge is no black pixel
constexpr std::uint32_t kNeighbourEdge = 10000;  // the image edge is no seed

// All ones for true, 0 for false; and `a` where the mask is set, else `b`.
constexpr std::uint32_t maskOf(bool condition) { return 0u - static_cast<std::uint32_t>(condition); }
constexpr std::uint32_t pick(std::uint32_t mask, std::uint32_t a, std::uint32_t b) { return (a & mask) | (b & ~mask); }

// Where a pixel's best way comes from, before the zones are taken.
constexpr std::uint32_t kFromBefore = 0;
constexpr std::uint32_t kFromStraight = 1;
constexpr std::uint32_t kFromAfter = 2;
constexpr std::uint32_t kFromOwn = 3;

// One pass of the 3-4 chamfer along row y inside the frame, in the direction kSide (1 rightwards
// from row y - 1, -1 leftwards from row y + 1): each pixel takes the shortest way through the pixel
// before it in the row and its three neighbours in the other row, which the same pass made before;
// with kCarryZones it also takes the zone of the neighbour it came through. On equal ways the pixel
// keeps its own, then takes the pixel before, then the other row's neighbours in the pass's order.
//
// Where SSE4.1 is there, whole blocks of four pixels are swept by sweepRowSse41 and the plain loops
// below take the pixels left at the end of the walk. There the other row's part, independent per
// pixel, is worked out first into `scratch` (3 x width entries): the better of the pixel's own
// distance and the other row's ways, its zone, and the limit below which the way through the pixel
// before wins. Only the pixel before is then left to walk along the row.
template <bool kCarryZones, std::ptrdiff_t kSide>
void sweepRow(std::uint32_t* distance, Zone* zones, std::ptrdiff_t w, std::ptrdiff_t y,
              std::uint32_t* scratch) {
    std::uint32_t* row = distance + y * w;
    const std::uint32_t* other = distance + (y - kSide) * w;
    Zone* zoneRow = kCarryZones ? zones + y * w : nullptr;
    const Zone* zoneOther = kCarryZones ? zones + (y - kSide) * w : nullptr;
    std::ptrdiff_t start = kSide > 0 ? 1 : w - 2;  // the pixel after the frame column
#if OCULANE_X86_KERNELS
    if (w < 65536 && canUse(InstructionSet::kSse41)) {
        start = sweepRowSse41<kCarryZones, kSide>(row, other, zoneRow, zoneOther, w);
    }
#endif
    // The pixels left: those from `start` to the frame column at the end of the walk.
    const std::ptrdiff_t low = kSide > 0 ? start : 1;
    const std::ptrdiff_t high = kSide > 0 ? w - 2 : start;
    std::uint32_t* best = scratch;
    std::uint32_t* limit = scratch + w;
    std::uint32_t* bestZone = scratch + 2 * w;
    // Written with bit masks only, so that the compiler works on several pixels at once; the zone
    // chosen is first noted as where it comes from, and taken in a second loop with fewer arrays.
    for (std::ptrdiff_t x = low; x <= high; ++x) {
        const std::uint32_t before = other[x - kSide] + kDiagonal;
        const std::uint32_t straight = other[x] + kStraight;
        const std::uint32_t after = other[x + kSide] + kDiagonal;
        const std::uint32_t takeStraight = maskOf(straight < before);
        const std::uint32_t firstWay = pick(takeStraight, straight, before);
        const std::uint32_t takeAfter = maskOf(after < firstWay);
        const std::uint32_t way = pick(takeAfter, after, firstWay);
        const std::uint32_t own = row[x];
        const std::uint32_t keepOwn = maskOf(own <= way);
        best[x] = pick(keepOwn, own, way);
        limit[x] = pick(keepOwn, own, way + 1);  // the pixel before wins ties with the other row
        if constexpr (kCarryZones) {
            bestZone[x] = pick(keepOwn, kFromOwn, pick(takeAfter, kFromAfter, pick(takeStraight, kFromStraight, kFromBefore)));
        }
    }
    if constexpr (kCarryZones) {
        for (std::ptrdiff_t x = low; x <= high; ++x) {
            const std::uint32_t from = bestZone[x];
            const std::uint32_t firstZone = pick(maskOf(from == kFromStraight), zoneOther[x], zoneOther[x - kSide]);
            const std::uint32_t otherZone = pick(maskOf(from == kFromAfter), zoneOther[x + kSide], firstZone);
            bestZone[x] = pick(maskOf(from == kFromOwn), zoneRow[x], otherZone);
        }
    }
    std::uint32_t previous = row[start - kSide];
    std::uint32_t previousZone = kCarryZones ? zoneRow[start - kSide] : 0;
    for (std::ptrdiff_t x = start; x >= 1 && x <= w - 2; x += kSide) {
        const std::uint32_t through = previous + kStraight;
        if constexpr (kCarryZones) {
            // The zone follows the limit, which settles ties; the mask leaves no branch to mispredict.
            previousZone = pick(maskOf(through < limit[x]), previousZone, bestZone[x]);
            zoneRow[x] = static_cast<Zone>(previousZone);
        }
        previous = std::min(through, best[x]);  // whichever wins a tie, the distance is the same
        row[x] = previous;
    }
}

// The 3-4 chamfer distance transform in two raster passes (forward, then backward) over the pixels
// inside the one-pixel frame, whose distances stay as the caller set them. Pixels at distance 0
// are sources.
void chamferPasses(std::uint32_t* distance, int width, int height, std::uint32_t* scratch) {
    for (std::ptrdiff_t y = 1; y < height - 1; ++y) sweepRow<false, 1>(distance, nullptr, width, y, scratch);
    for (std::ptrdiff_t y = height - 2; y >= 1; --y) sweepRow<false, -1>(distance, nullptr, width, y, scratch);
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

void flagRidgeOfRow(const std::uint32_t* labels, const std::uint32_t* distance, std::ptrdiff_t w, std::uint8_t* ridge) {
#if OCULANE_X86_KERNELS
    if (canUse(InstructionSet::kSse41)) return flagRidgePixelsSse41(labels, distance, w, ridge);
#endif
    flagRidgePixels(labels, distance, w, ridge);
}

}  // namespace

// ---- Thickness --------------------------------------------------------------------------------

bool RegionMeasures::ensureThickness(FilterRun& run) {
    if (thicknessMade_) return true;
    const int width = run.width();
    const int height = run.height();
    if (!allocatePixels(width, height)) return false;
    thicknessMade_ = true;
    const std::uint32_t* labels = run.labels();
    std::uint32_t* distance = distances_.data();
    for (std::size_t i = 0; i < distances_.size(); ++i) distance[i] = labels[i] == 0 ? 0 : kUnreached;
    setEdgeDistances(distance, width, height, kThicknessEdge);
    chamferPasses(distance, width, height, sweep_.data());

    const std::ptrdiff_t w = width;
    for (std::ptrdiff_t y = 1; y < height - 1; ++y) noteThicknessOfRow(run, w, y);
    // Ridge pixels: no 8-neighbour lies further from black.
    std::fill(ridgeSum_.begin(), ridgeSum_.begin() + run.nextLabel(), 0);
    std::fill(ridgeCount_.begin(), ridgeCount_.begin() + run.nextLabel(), 0);
    for (std::ptrdiff_t y = 1; y < height - 1; ++y) addRidgeOfRow(run, w, y);
    for (std::uint32_t label : run.blobs()) {
        const std::uint32_t count = ridgeCount_[label];
        run.record(label).ridgeRatio = count == 0 ? 0 : static_cast<std::int32_t>(ridgeSum_[label] / count);
    }
    return true;
}

// Each blob's thickness: the largest distance of its pixels in the row, taken a run of one label at
// a time so that each run touches its record once.
void RegionMeasures::noteThicknessOfRow(FilterRun& run, std::ptrdiff_t w, std::ptrdiff_t y) {
    const std::uint32_t* labels = run.labels() + y * w;
    const std::uint32_t* distance = distances_.data() + y * w;
    std::uint32_t runLabel = 0, runMax = 0;
    for (std::ptrdiff_t x = 1; x < w - 1; ++x) {
        if (labels[x] != runLabel) {
            if (runLabel != 0) run.record(runLabel).thickness = std::max(run.record(runLabel).thickness, runMax);
            runLabel = labels[x];
            runMax = 0;
        }
        runMax = std::max(runMax, distance[x]);
    }
    if (runLabel != 0) run.record(runLabel).thickness = std::max(run.record(runLabel).thickness, runMax);
}

// The ridge pixels of the row, of blobs thicker than 3, added into their blob's ridge sum and count.
// A branch-free sweep flags the pixels no neighbour beats; only those few are looked at.
void RegionMeasures::addRidgeOfRow(FilterRun& run, std::ptrdiff_t w, std::ptrdiff_t y) {
    const std::uint32_t* labels = run.labels() + y * w;
    const std::uint32_t* distance = distances_.data() + y * w;
    std::uint8_t* ridge = meets_.data();
    flagRidgeOfRow(labels, distance, w, ridge);
    for (std::ptrdiff_t x = 1; x < w - 1; ++x) {
        if (ridge[x] == 0) continue;
        const std::uint32_t label = labels[x];
        const std::uint32_t thickness = run.record(label).thickness;
        if (thickness <= 3) continue;
        ridgeSum_[label] += std::uint64_t{distance[x]} * 100 / thickness;
        ++ridgeCount_[label];
    }
}

// ---- Neighbours -------------------------------------------------------------------------------

// The zones are grown row by row: each row is seeded just before the forward pass sweeps it, and
// the contacts of a row are gathered as soon as the backward pass has made it and the row below
// final, so the image is walked twice instead of four times.
bool RegionMeasures::findNeighbours(FilterRun& run, int otherTab) {
    listedLabels_ = 0;
    const int width = run.width();
    const int height = run.height();
    if (!allocatePixels(width, height)) return false;
    if (!preparePairs(run.nextLabel())) return false;
    markSeeds(run, otherTab);
    std::uint32_t* distance = distances_.data();
    Zone* zones = neighbourZones_.data();
    seedZoneRow(run, 0);
    for (std::ptrdiff_t y = 1; y < height - 1; ++y) {
        seedZoneRow(run, y);
        sweepRow<true, 1>(distance, zones, width, y, sweep_.data());
    }
    seedZoneRow(run, height - 1);
    for (std::ptrdiff_t y = height - 2; y >= 1; --y) {
        sweepRow<true, -1>(distance, zones, width, y, sweep_.data());
        if (!pairsFull_) findContactsOfRow(width, y);
    }
    // A full table keeps the pairs met first in raster order, whatever order the rows came in.
    if (pairsFull_) {
        clearPairs();
        for (std::ptrdiff_t y = 1; y < height - 1; ++y) findContactsOfRow(width, y);
    }
    listNeighbours(run.nextLabel());
    return true;
}

// The zone each label seeds: its own for the blobs kept on the current tab or on `otherTab`, else
// none (0).
void RegionMeasures::markSeeds(const FilterRun& run, int otherTab) {
    std::fill(seedZone_.begin(), seedZone_.begin() + run.nextLabel(), 0);
    for (std::uint32_t label : run.blobs()) {
        if (run.isKept(label) || run.isKeptOn(label, otherTab)) seedZone_[label] = static_cast<Zone>(label);
    }
}

// Pixels of the seed blobs start at distance 0 carrying their label; every other pixel (black or
// of another blob) is background to be reached, the image's outermost rows and columns without a
// label.
void RegionMeasures::seedZoneRow(const FilterRun& run, std::ptrdiff_t y) {
    const std::ptrdiff_t w = run.width();
    const std::uint32_t* labels = run.labels() + y * w;
    Zone* zones = neighbourZones_.data() + y * w;
    std::uint32_t* distance = distances_.data() + y * w;
    if (y == 0 || y == run.height() - 1) {
        std::fill(zones, zones + w, 0);
        std::fill(distance, distance + w, kNeighbourEdge);
        return;
    }
    for (std::ptrdiff_t x = 0; x < w; ++x) zones[x] = seedZone_[labels[x]];
    for (std::ptrdiff_t x = 0; x < w; ++x) distance[x] = zones[x] != 0 ? 0 : kUnreached;
    zones[0] = zones[w - 1] = 0;
    distance[0] = distance[w - 1] = kNeighbourEdge;
}

// Every pair of 8-adjacent pixels of different zones, one of them background, is a contact of the
// two zones' blobs. Each pixel pair is looked at once: the right, lower-left, lower and lower-right
// neighbours of each pixel of row y. The distance met is that of the background pixel, the smaller
// of the two when both are background: about half the gap between the blobs.
void RegionMeasures::findContactsOfRow(std::ptrdiff_t w, std::ptrdiff_t y) {
    const Zone* zones = neighbourZones_.data() + y * w;
    const Zone* below = zones + w;
    const std::uint32_t* distance = distances_.data() + y * w;
    // Most pixels lie inside their zone: a branch-free sweep flags the few that meet another one
    // ahead, and only those are looked at.
    std::uint8_t* meets = meets_.data();
    for (std::ptrdiff_t x = 1; x < w - 1; ++x) {
        const std::uint32_t zone = zones[x];
        const bool differs = (zones[x + 1] != zone) | (below[x - 1] != zone) | (below[x] != zone) | (below[x + 1] != zone);
        meets[x] = zone != 0 && differs ? 1 : 0;
    }
    meets[w - 1] = 1;  // stops the search at the row's end
    const std::ptrdiff_t ahead[4] = {1, w - 1, w, w + 1};
    for (std::ptrdiff_t x = 1;; ++x) {
        x = static_cast<const std::uint8_t*>(std::memchr(meets + x, 1, static_cast<std::size_t>(w - x))) - meets;
        if (x == w - 1) break;
        // The pixel's contacts with one zone, met one after the other, are added at once.
        const std::uint32_t zone = zones[x];
        std::uint32_t metZone = 0, metCount = 0, metDistance = 0;
        for (std::ptrdiff_t step : ahead) {
            const std::uint32_t other = zones[x + step];
            if (other == 0 || other == zone) continue;
            const std::uint32_t a = distance[x];
            const std::uint32_t b = distance[x + step];
            if (a == 0 && b == 0) continue;  // two seed pixels: no background between them
            const std::uint32_t met = a == 0 ? b : b == 0 ? a : std::min(a, b);
            if (other == metZone) {
                ++metCount;
                metDistance = std::min(metDistance, met);
                continue;
            }
            if (metCount != 0) addContacts(zone, metZone, metCount, metDistance);
            metZone = other;
            metCount = 1;
            metDistance = met;
        }
        if (metCount != 0) addContacts(zone, metZone, metCount, metDistance);
    }
}

// At most 5 pairs per label in use are recorded (so at most 10 list entries per label). The index
// has at least twice as many slots as pairs, a power of two.
bool RegionMeasures::preparePairs(std::uint32_t labels) {
    clearPairs();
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

// Forgets the pairs found, emptying only the index slots they used.
void RegionMeasures::clearPairs() {
    for (const NeighbourPair& pair : pairs_) pairIndex_[pair.slot] = 0;
    pairs_.clear();
    pairsFull_ = false;
}

// `count` contacts of blobs a and b, the smallest at `distance`. The pair last met with the same
// smaller label is tried first: a zone has few neighbours, met again row after row.
void RegionMeasures::addContacts(std::uint32_t a, std::uint32_t b, std::uint32_t count, std::uint32_t distance) {
    const std::uint32_t low = std::min(a, b);
    const std::uint32_t high = std::max(a, b);
    std::uint32_t number = recentPair_[low];  // pair number + 1; may be left from an earlier call
    if (number == 0 || number > pairs_.size() || pairs_[number - 1].low != low || pairs_[number - 1].high != high) {
        number = findOrAddPair(low, high, distance);
        if (number == 0) return;  // the table is full: the contacts are dropped
        recentPair_[low] = number;
    }
    NeighbourPair& pair = pairs_[number - 1];
    pair.contacts += count;
    pair.distance = std::min(pair.distance, distance);
}

// The pair number + 1 of the pair (low, high), added when new; 0 when the table is full.
std::uint32_t RegionMeasures::findOrAddPair(std::uint32_t low, std::uint32_t high, std::uint32_t distance) {
    const std::uint64_t key = (std::uint64_t{low} << 32) | high;
    const std::size_t mask = pairIndex_.size() - 1;
    std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - pairIndexBits_));
    while (pairIndex_[slot] != 0) {
        const NeighbourPair& found = pairs_[pairIndex_[slot] - 1];
        if (found.low == low && found.high == high) return pairIndex_[slot];
        slot = (slot + 1) & mask;
    }
    if (pairs_.size() >= pairCap_) {
        pairsFull_ = true;
        return 0;
    }
    pairs_.push_back({low, high, 0, distance, static_cast<std::uint32_t>(slot)});
    pairIndex_[slot] = static_cast<std::uint32_t>(pairs_.size());
    return pairIndex_[slot];
}

// The lists per blob, each pair entered into both: counts, then start positions, then entries.
// Each list is ordered by the other blob's label, whatever order the pairs were met in.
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
    for (std::uint32_t label = 1; label < labels; ++label) {
        std::sort(entries_.begin() + listStart_[label], entries_.begin() + listStart_[label + 1],
                  [](const NeighbourContact& a, const NeighbourContact& b) { return a.other < b.other; });
    }
}

}  // namespace oc::blob
