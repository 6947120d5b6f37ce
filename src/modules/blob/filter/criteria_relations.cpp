// Relational criteria: a blob rated by the centres of gravity of other blobs, kept on the current
// tab or on the tab "object" (always a zero-based tab index: 0 is the first tab; an index outside
// 0 ... 5 names a tab that keeps no blob).
//
// The searches sort the centres once along one axis and look only at the stretch that can still
// hold an answer, so a rating takes about n log n steps instead of n x n.
#include <algorithm>
#include <cmath>
#include <limits>

#include "modules/blob/filter/criteria_records.h"

namespace oc::blob {

namespace {

bool byX(const BlobPoint& a, const BlobPoint& b) { return a.x < b.x; }

// The centres of those `labels` for which wanted(label) holds, sorted by x.
template <class Wanted>
std::vector<BlobPoint>& sortedCenters(FilterRun& run, const std::vector<std::uint32_t>& labels,
                                      std::vector<BlobPoint>& points, Wanted wanted) {
    run.ensureCenters();
    points.clear();
    for (std::uint32_t label : labels) {
        if (!wanted(label)) continue;
        const BlobRecord& r = run.record(label);
        points.push_back({r.centerX, r.centerY, label});
    }
    std::sort(points.begin(), points.end(), byX);
    return points;
}

// The centres of the blobs kept on the current tab, sorted by x.
std::vector<BlobPoint>& keptCenters(FilterRun& run) {
    return sortedCenters(run, run.keptBlobs(), criteriaScratch().points, [](std::uint32_t) { return true; });
}

// The centres of the blobs kept on tab `object`, sorted by x.
std::vector<BlobPoint>& objectCenters(FilterRun& run, int object) {
    return sortedCenters(run, run.blobs(), criteriaScratch().others,
                         [&](std::uint32_t label) { return run.isKeptOn(label, object); });
}

// ---- "COG Nearer Than", "COG Further Than" -----------------------------------------------------

// True when another point of `points` (sorted by x) lies at a squared distance below `limit` from
// points[at].
bool hasCenterCloserThan(const std::vector<BlobPoint>& points, std::size_t at, double limit) {
    const BlobPoint& p = points[at];
    auto closer = [&](const BlobPoint& q) { return square(q.x - p.x) + square(q.y - p.y) < limit; };
    for (std::size_t i = at + 1; i < points.size() && square(points[i].x - p.x) < limit; ++i) {
        if (closer(points[i])) return true;
    }
    for (std::size_t i = at; i-- > 0 && square(points[i].x - p.x) < limit;) {
        if (closer(points[i])) return true;
    }
    return false;
}

// 1 for a blob with (`nearer`) or without another kept blob's centre at a squared distance below
// "distance"^2, else 0; then every kept blob of weight 0 leaves the tab at once.
void rateByCenterDistance(FilterRun& run, FilterSpec& filter, bool nearer) {
    const std::int64_t distance = filter.integer("distance");
    const auto limit = static_cast<double>(distance * distance);
    const std::vector<BlobPoint>& points = keptCenters(run);
    for (std::size_t i = 0; i < points.size(); ++i) {
        run.setWeight(points[i].label, hasCenterCloserThan(points, i, limit) == nearer ? 1.0f : 0.0f);
    }
    for (std::uint32_t label : run.keptBlobs()) {
        if (run.weight(label) == 0.0f) run.drop(label);
    }
}

void rateCogNearerThan(FilterRun& run, FilterSpec& filter) { rateByCenterDistance(run, filter, true); }
void rateCogFurtherThan(FilterRun& run, FilterSpec& filter) { rateByCenterDistance(run, filter, false); }

// ---- "Above", "Below", "LeftOf", "RightOf" -----------------------------------------------------

// One of the four: `along` is the axis that decides the side (y for "Above" / "Below"), the other
// blob must lie on the lower (`lowerSide`) or the higher side of the rated one along it; of other
// blobs at equal distance the one with the higher (`highLabelWins`) or lower label is taken; the
// weight falls with the squared offset across that axis, over reach^2.
struct SideRule {
    bool alongY;
    bool lowerSide;
    bool highLabelWins;
};

// The nearest point of `points` on the rule's side of p (points sorted by their `x`, which holds
// the coordinate along the axis); null for none.
const BlobPoint* nearestOnSide(const std::vector<BlobPoint>& points, const BlobPoint& p, const SideRule& rule) {
    const BlobPoint* best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    auto consider = [&](const BlobPoint& q) {
        const double d = square(q.x - p.x) + square(q.y - p.y);
        const bool tieWon = best != nullptr && d == bestDistance && (q.label > best->label) == rule.highLabelWins;
        if (d < bestDistance || tieWon) {
            best = &q;
            bestDistance = d;
        }
    };
    if (rule.lowerSide) {
        auto first = std::lower_bound(points.begin(), points.end(), p, byX);  // the first point not below p
        for (auto i = first; i != points.begin() && square(std::prev(i)->x - p.x) <= bestDistance; --i) consider(*std::prev(i));
    } else {
        auto i = std::upper_bound(points.begin(), points.end(), p, byX);  // the first point above p
        for (; i != points.end() && square(i->x - p.x) <= bestDistance; ++i) consider(*i);
    }
    return best;
}

// Only a blob also kept on tab "object" is rated above 0: 1 - min(1, offset^2 / reach^2), the
// offset taken across the axis to the nearest other kept blob on the rule's side; 0 without one.
void rateBySide(FilterRun& run, FilterSpec& filter, const SideRule& rule, double reach) {
    const int object = filter.integer("object");
    std::vector<BlobPoint>& points = keptCenters(run);
    if (rule.alongY) {
        for (BlobPoint& p : points) std::swap(p.x, p.y);
        std::sort(points.begin(), points.end(), byX);
    }
    for (const BlobPoint& p : points) {
        const BlobPoint* other = run.isKeptOn(p.label, object) ? nearestOnSide(points, p, rule) : nullptr;
        const double w = other != nullptr ? 1.0 - std::min(1.0, square(p.y - other->y) / square(reach)) : 0.0;
        run.setWeight(p.label, static_cast<float>(w));
    }
}

void rateAbove(FilterRun& run, FilterSpec& filter) {
    rateBySide(run, filter, {true, true, true}, run.width() * 0.5);
}
void rateBelow(FilterRun& run, FilterSpec& filter) {
    rateBySide(run, filter, {true, false, false}, run.width() / 2);
}
void rateLeftOf(FilterRun& run, FilterSpec& filter) {
    rateBySide(run, filter, {false, false, false}, run.height() / 2);
}
void rateRightOf(FilterRun& run, FilterSpec& filter) {
    rateBySide(run, filter, {false, true, false}, run.height() / 2);
}

// ---- "Overlaps" ----------------------------------------------------------------------------------

// 1 when a blob kept on both the current tab and tab "object" has exactly the rated blob's centre
// of gravity (the rated blob itself qualifies when it is kept on tab "object"), else 0.
void rateOverlaps(FilterRun& run, FilterSpec& filter) {
    const int object = filter.integer("object");
    auto byPlace = [](const BlobPoint& a, const BlobPoint& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
    std::vector<BlobPoint>& both = sortedCenters(run, run.keptBlobs(), criteriaScratch().others,
                                                 [&](std::uint32_t label) { return run.isKeptOn(label, object); });
    std::sort(both.begin(), both.end(), byPlace);
    rateKept(run, [&](const BlobRecord& r) {
        return std::binary_search(both.begin(), both.end(), BlobPoint{r.centerX, r.centerY, 0}, byPlace) ? 1.0 : 0.0;
    });
}

// ---- "Between", "Within", "Around" ----------------------------------------------------------------
// Yes/no weights, each comparing the rated blob with the OTHER blobs kept on tab
// "object", so that a blob kept there is never rated against itself:
//   "Between": the blob's centre of gravity lies inside (borders included) the rectangle spanned by
//              the centres of at least two such blobs.
//   "Within":  the blob's centre lies inside the bounding box of such a blob.
//   "Around":  the blob's bounding box holds the centre of such a blob.

// The two largest values met, with the label of the largest, so that the largest without any one
// blob is known.
struct TopTwo {
    double first = -std::numeric_limits<double>::infinity();
    double second = -std::numeric_limits<double>::infinity();
    std::uint32_t firstLabel = 0;
    void add(double v, std::uint32_t label) {
        if (v > first) {
            second = first;
            first = v;
            firstLabel = label;
        } else if (v > second) {
            second = v;
        }
    }
    double without(std::uint32_t label) const { return label == firstLabel ? second : first; }
};

void rateBetween(FilterRun& run, FilterSpec& filter) {
    const int object = filter.integer("object");
    const std::vector<BlobPoint>& anchors = objectCenters(run, object);
    TopTwo right, left, top, bottom;  // left and bottom hold negated coordinates
    for (const BlobPoint& a : anchors) {
        right.add(a.x, a.label);
        left.add(-a.x, a.label);
        top.add(a.y, a.label);
        bottom.add(-a.y, a.label);
    }
    const std::size_t count = anchors.size();
    for (std::uint32_t label : run.keptBlobs()) {
        const BlobRecord& r = run.record(label);
        const std::size_t others = count - (run.isKeptOn(label, object) ? 1 : 0);
        const double x = r.centerX, y = r.centerY;
        const bool inside = others >= 2 && x <= right.without(label) && -x <= left.without(label) &&
                            y <= top.without(label) && -y <= bottom.without(label);
        run.setWeight(label, inside ? 1.0f : 0.0f);
    }
}

// The blobs kept on tab "object", sorted by their smallest column (held in x); the widest box width.
double sortedBoxes(FilterRun& run, std::vector<BlobPoint>& boxes, int object) {
    run.ensureBoxes();
    boxes.clear();
    int widest = 0;
    for (std::uint32_t label : run.blobs()) {
        if (!run.isKeptOn(label, object)) continue;
        const BlobRecord& r = run.record(label);
        boxes.push_back({static_cast<float>(r.minColumn), 0.0f, label});
        widest = std::max(widest, boxWidth(r));
    }
    std::sort(boxes.begin(), boxes.end(), byX);
    return widest;
}

void rateWithin(FilterRun& run, FilterSpec& filter) {
    const int object = filter.integer("object");
    run.ensureCenters();
    std::vector<BlobPoint>& boxes = criteriaScratch().others;
    const double widest = sortedBoxes(run, boxes, object);
    for (std::uint32_t label : run.keptBlobs()) {
        const BlobRecord& r = run.record(label);
        const double x = r.centerX, y = r.centerY;
        // Boxes that can hold x start at a column in x - widest ... x.
        auto i = std::upper_bound(boxes.begin(), boxes.end(), BlobPoint{r.centerX, 0.0f, 0}, byX);
        bool inside = false;
        for (; !inside && i != boxes.begin() && std::prev(i)->x >= x - widest; --i) {
            const BlobRecord& box = run.record(std::prev(i)->label);
            inside = std::prev(i)->label != label && x <= box.maxColumn && y >= box.minRow && y <= box.maxRow;
        }
        run.setWeight(label, inside ? 1.0f : 0.0f);
    }
}

void rateAround(FilterRun& run, FilterSpec& filter) {
    const int object = filter.integer("object");
    run.ensureBoxes();
    const std::vector<BlobPoint>& centers = objectCenters(run, object);
    for (std::uint32_t label : run.keptBlobs()) {
        const BlobRecord& r = run.record(label);
        const BlobPoint lowest{static_cast<float>(r.minColumn), 0.0f, 0};
        bool holds = false;
        for (auto i = std::lower_bound(centers.begin(), centers.end(), lowest, byX);
             !holds && i != centers.end() && i->x <= r.maxColumn; ++i) {
            holds = i->label != label && i->y >= r.minRow && i->y <= r.maxRow;
        }
        run.setWeight(label, holds ? 1.0f : 0.0f);
    }
}

constexpr CriterionRate kRelations[] = {
    {92, rateCogNearerThan}, {93, rateCogFurtherThan}, {1, rateAbove},     {5, rateBelow},
    {23, rateLeftOf},        {29, rateRightOf},        {7, rateBetween},   {41, rateWithin},
    {2, rateAround},         {57, rateOverlaps},
};

}  // namespace

std::span<const CriterionRate> relationCriteria() { return kRelations; }

}  // namespace oc::blob
