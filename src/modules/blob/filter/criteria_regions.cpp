// Criteria rated from holes, thickness, neighbour contacts and inner/outer blobs.
#include <algorithm>
#include <cstdint>

#include "modules/blob/filter/criteria.h"
#include "modules/blob/filter/filter_run.h"
#include "modules/blob/filter/region_measures.h"

namespace oc::blob {

namespace {

float yesNo(bool yes) { return yes ? 1.0f : 0.0f; }

// Gives every blob kept on the current tab the weight `weightOf(record)`.
template <class WeightOf>
void rateKept(FilterRun& run, WeightOf weightOf) {
    for (std::uint32_t label : run.keptBlobs()) run.setWeight(label, weightOf(run.record(label)));
}

// ---- Holes ------------------------------------------------------------------------------------

// Yes/no criteria on the hole count against an integer parameter.
template <class Test>
void rateHoleCount(FilterRun& run, const FilterSpec& filter, const char* key, Test test) {
    if (!run.regions().ensureHoles(run)) return;
    const std::int64_t wanted = filter.integer(key);
    rateKept(run, [&](const BlobRecord& r) { return yesNo(test(std::int64_t{r.holeCount}, wanted)); });
}

void rateNumberOfHoles(FilterRun& run, FilterSpec& filter) {
    rateHoleCount(run, filter, "num_holes", [](std::int64_t n, std::int64_t wanted) { return n == wanted; });
}

void rateAtLeastHoles(FilterRun& run, FilterSpec& filter) {
    rateHoleCount(run, filter, "least_holes", [](std::int64_t n, std::int64_t wanted) { return n >= wanted; });
}

void rateAtMostHoles(FilterRun& run, FilterSpec& filter) {
    rateHoleCount(run, filter, "most_holes", [](std::int64_t n, std::int64_t wanted) { return n <= wanted; });
}

// Criteria graded by holes change no weight when no blob of the image has a hole; otherwise every
// kept blob gets `weightOf(record, largest hole count of any blob)`.
template <class WeightOf>
void rateWhenHolesExist(FilterRun& run, WeightOf weightOf) {
    RegionMeasures& regions = run.regions();
    if (!regions.ensureHoles(run) || regions.largestHoleCount() == 0) return;
    const float largest = static_cast<float>(regions.largestHoleCount());
    rateKept(run, [&](const BlobRecord& r) { return weightOf(r, largest); });
}

// The share of the blob's pixel count in its area with its holes filled: 1 without holes.
float density(const BlobRecord& r) {
    return static_cast<float>(static_cast<double>(r.area) / (static_cast<double>(r.area) + r.holeArea));
}

// "Most Holes": hole count / the largest hole count of any blob of the image.
void rateMostHoles(FilterRun& run, FilterSpec&) {
    rateWhenHolesExist(run, [](const BlobRecord& r, float largest) {
        return static_cast<float>(r.holeCount) / largest;
    });
}

// "Least Holes": 1 - hole count / the largest hole count of any blob of the image.
void rateLeastHoles(FilterRun& run, FilterSpec&) {
    rateWhenHolesExist(run, [](const BlobRecord& r, float largest) {
        return 1.0f - static_cast<float>(r.holeCount) / largest;
    });
}

// "Densest": A / (A + hole area).
void rateDensest(FilterRun& run, FilterSpec&) {
    rateWhenHolesExist(run, [](const BlobRecord& r, float) { return density(r); });
}

// "Least Densest": 1 - A / (A + hole area).
void rateLeastDensest(FilterRun& run, FilterSpec&) {
    rateWhenHolesExist(run, [](const BlobRecord& r, float) { return 1.0f - density(r); });
}

// "Density Ratio": with d = 1 - A / (A + hole area), d / ratio below the ratio and ratio / d from
// it on; 0 without holes, and 0 for a ratio of 0 or less.
void rateDensityRatio(FilterRun& run, FilterSpec& filter) {
    const float ratio = filter.number("ratio");
    rateWhenHolesExist(run, [ratio](const BlobRecord& r, float) {
        const float d = 1.0f - density(r);
        if (r.holeArea == 0 || d <= 0.0f || ratio <= 0.0f) return 0.0f;
        return d < ratio ? d / ratio : ratio / d;
    });
}

// Every kept blob starts at `start`; then `rateHole(label, area)` looks at each hole of a kept
// blob.
template <class RateHole>
void rateHoles(FilterRun& run, float start, RateHole rateHole) {
    if (!run.regions().ensureHoles(run)) return;
    rateKept(run, [start](const BlobRecord&) { return start; });
    for (const HolePair& hole : run.regions().holes()) {
        if (run.isKept(hole.blob)) rateHole(hole.blob, hole.area);
    }
}

// "Hole Size": the similarity min(h, S) / max(h, S) of the blob's best-matching hole to S.
void rateHoleSize(FilterRun& run, FilterSpec& filter) {
    const float size = filter.number("hole_size");
    rateHoles(run, 0.0f, [&](std::uint32_t label, std::uint32_t area) {
        const float h = static_cast<float>(area);
        const float similarity = std::min(h, size) / std::max(h, size);
        if (similarity > run.weight(label)) run.setWeight(label, similarity);
    });
}

void rateHoleBiggerThan(FilterRun& run, FilterSpec& filter) {
    const float size = filter.number("hole_size");
    rateHoles(run, 0.0f, [&](std::uint32_t label, std::uint32_t area) {
        if (static_cast<float>(area) > size) run.setWeight(label, 1.0f);
    });
}

void rateHoleSmallerThan(FilterRun& run, FilterSpec& filter) {
    const float size = filter.number("hole_size");
    rateHoles(run, 1.0f, [&](std::uint32_t label, std::uint32_t area) {
        if (static_cast<float>(area) > size) run.setWeight(label, 0.0f);
    });
}

// ---- Thickness --------------------------------------------------------------------------------

// Thickness T (3 per pixel step) over the image width, at most 1: a blob can be thicker than the
// image is wide in these units, and the image edge counts as far black.
float relativeThickness(const FilterRun& run, const BlobRecord& r) {
    return std::min(1.0f, static_cast<float>(r.thickness) / static_cast<float>(run.width()));
}

void rateThickest(FilterRun& run, FilterSpec&) {
    if (!run.regions().ensureThickness(run)) return;
    rateKept(run, [&](const BlobRecord& r) { return relativeThickness(run, r); });
}

void rateThinnest(FilterRun& run, FilterSpec&) {
    if (!run.regions().ensureThickness(run)) return;
    rateKept(run, [&](const BlobRecord& r) { return 1.0f - relativeThickness(run, r); });
}

// "Constant Thickness": the ridge ratio (0 ... 100 percent) / 100.
void rateConstantThickness(FilterRun& run, FilterSpec&) {
    if (!run.regions().ensureThickness(run)) return;
    rateKept(run, [](const BlobRecord& r) { return static_cast<float>(r.ridgeRatio) / 100.0f; });
}

// ---- Neighbours -------------------------------------------------------------------------------

// Whether the blob has a neighbour kept on the tab whose contact distance (3 per pixel step, as
// "distance" is read) is below `distance`.
bool hasNearNeighbour(FilterRun& run, std::uint32_t label, std::int64_t distance) {
    const auto contacts = run.regions().neighboursOf(label);
    return std::any_of(contacts.begin(), contacts.end(), [&](const NeighbourContact& c) {
        return run.isKept(c.other) && std::int64_t{c.distance} < distance;
    });
}

void rateNearness(FilterRun& run, const FilterSpec& filter, bool nearer) {
    if (!run.regions().findNeighbours(run)) return;
    const std::int64_t distance = filter.integer("distance");
    for (std::uint32_t label : run.keptBlobs()) {
        run.setWeight(label, yesNo(hasNearNeighbour(run, label, distance) == nearer));
    }
}

void rateNearerThan(FilterRun& run, FilterSpec& filter) { rateNearness(run, filter, true); }

void rateFurtherThan(FilterRun& run, FilterSpec& filter) { rateNearness(run, filter, false); }

// The share k / N of the blob's neighbours kept on the tab (k) among all blobs found (N).
void rateNeighbourShare(FilterRun& run, bool most) {
    if (!run.regions().findNeighbours(run)) return;
    const float found = static_cast<float>(std::max(run.blobCount(), 1));
    for (std::uint32_t label : run.keptBlobs()) {
        const auto contacts = run.regions().neighboursOf(label);
        const auto kept = std::count_if(contacts.begin(), contacts.end(),
                                        [&](const NeighbourContact& c) { return run.isKept(c.other); });
        const float share = static_cast<float>(kept) / found;
        run.setWeight(label, most ? share : 1.0f - share);
    }
}

void rateMostNeighbours(FilterRun& run, FilterSpec&) { rateNeighbourShare(run, true); }

void rateLeastNeighbours(FilterRun& run, FilterSpec&) { rateNeighbourShare(run, false); }

// ---- Inner and outer blobs --------------------------------------------------------------------

// 1 for the blobs on the wanted side, 0 for the others, whose pixels are blackened at once. A blob
// without pixels is no blob any more, so it also leaves the tab whatever the thresholds say.
void rateSide(FilterRun& run, bool wantOuter) {
    RegionMeasures& regions = run.regions();
    if (!regions.ensureOuter(run)) return;
    std::vector<std::uint8_t>& erase = regions.clearedBlobFlags(run.nextLabel());
    bool erasing = false;
    for (std::uint32_t label : run.keptBlobs()) {
        const bool wanted = regions.isOuter(label) == wantOuter;
        run.setWeight(label, yesNo(wanted));
        if (wanted) continue;
        erase[label] = 1;
        erasing = true;
    }
    if (!erasing) return;
    run.eraseBlobs(erase);
    for (std::uint32_t label : run.blobs()) {
        if (erase[label] != 0) run.drop(label);
    }
}

void rateOuter(FilterRun& run, FilterSpec&) { rateSide(run, true); }

void rateInner(FilterRun& run, FilterSpec&) { rateSide(run, false); }

constexpr CriterionRate kRegionCriteria[] = {
    {91, rateNumberOfHoles},  {101, rateHoleSize},         {19, rateMostHoles},       {90, rateAtMostHoles},
    {50, rateLeastHoles},     {89, rateAtLeastHoles},      {143, rateHoleBiggerThan}, {144, rateHoleSmallerThan},
    {14, rateDensest},        {52, rateLeastDensest},      {99, rateDensityRatio},    {49, rateThickest},
    {37, rateThinnest},       {106, rateConstantThickness}, {83, rateNearerThan},     {84, rateFurtherThan},
    {47, rateMostNeighbours}, {48, rateLeastNeighbours},   {59, rateInner},           {58, rateOuter},
};

}  // namespace

std::span<const CriterionRate> regionCriteria() { return kRegionCriteria; }

}  // namespace oc::blob
