// Criteria rated from the blob records alone: colour sums, area, bounding box, perimeter, centre.
// The groups live in criteria_color.cpp, criteria_location.cpp, criteria_relations.cpp and
// criteria_size.cpp; this file gathers them and holds what they share.
#include "modules/blob/filter/criteria_records.h"

#include <array>

namespace oc::blob {

namespace {

// "Join": every blob kept on the tab "object" is added to the current tab with weight 1; the other
// blobs keep their weights.
void rateJoin(FilterRun& run, FilterSpec& filter) {
    const int object = filter.integer("object");
    for (std::uint32_t label : run.blobs()) {
        if (!run.isKeptOn(label, object)) continue;
        run.keep(label);
        run.setWeight(label, 1.0f);
    }
}

constexpr CriterionRate kOther[] = {{98, rateJoin}};

}  // namespace

std::span<const CriterionRate> recordCriteria() {
    static const std::vector<CriterionRate> all = [] {
        std::vector<CriterionRate> rows;
        for (const auto group : {colorCriteria(), locationCriteria(), relationCriteria(), sizeCriteria(),
                                 std::span<const CriterionRate>(kOther)}) {
            rows.insert(rows.end(), group.begin(), group.end());
        }
        return rows;
    }();
    return all;
}

CriteriaScratch& criteriaScratch() {
    thread_local CriteriaScratch scratch;
    return scratch;
}

double similarityOfPositives(double a, double b) {
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    return low > 0.0 ? low / high : 0.0;
}

int histogramMedian(std::span<const KeyedBlob> blobs) {
    std::array<std::uint32_t, 256> histogram{};
    for (const KeyedBlob& blob : blobs) ++histogram[std::min<std::uint32_t>(blob.key, 255)];
    const std::size_t half = blobs.size() / 2;
    std::size_t below = 0;
    int k = 0;
    while (k < 256 && below < half) below += histogram[static_cast<std::size_t>(k++)];
    return k;
}

double similarToMedian(std::uint32_t key, int median) {
    if (median <= 0) return 0.0;
    const double m = median;
    return key <= static_cast<std::uint32_t>(median) ? key / m : m / key;
}

std::uint32_t meanRed(const BlobRecord& r) { return r.area > 0 ? static_cast<std::uint32_t>(r.redSum / r.area) : 0; }
std::uint32_t meanGreen(const BlobRecord& r) { return r.area > 0 ? static_cast<std::uint32_t>(r.greenSum / r.area) : 0; }
std::uint32_t meanBlue(const BlobRecord& r) { return r.area > 0 ? static_cast<std::uint32_t>(r.blueSum / r.area) : 0; }

std::uint32_t intensity(const BlobRecord& r) {
    const std::uint64_t sum = r.redSum + r.greenSum + r.blueSum;
    return r.area > 0 ? static_cast<std::uint32_t>(sum / (3ull * r.area)) : 0;
}

}  // namespace oc::blob
