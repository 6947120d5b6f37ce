// Size and shape criteria: rated from a blob's area A, bounding box and perimeter P (the count of
// its boundary pixels).
#include <algorithm>
#include <cmath>

#include "modules/blob/filter/criteria_records.h"

namespace oc::blob {

namespace {

double area(const BlobRecord& r) { return r.area; }

// ---- Area ---------------------------------------------------------------------------------------

void rateLargest(FilterRun& run, FilterSpec&) { rateNormalised(run, false, area); }
void rateSmallest(FilterRun& run, FilterSpec&) { rateNormalised(run, true, area); }

void rateBiggerThan(FilterRun& run, FilterSpec& filter) {
    const std::int64_t least = filter.integer("minimum_size");
    rateKept(run, [&](const BlobRecord& r) { return r.area >= least ? 1.0 : 0.0; });
}
void rateSmallerThan(FilterRun& run, FilterSpec& filter) {
    const std::int64_t most = filter.integer("maximum_size");
    rateKept(run, [&](const BlobRecord& r) { return r.area < most ? 1.0 : 0.0; });
}

// "AtLeast": of the blobs larger than "minimum_size", the smallest are best.
void rateAtLeast(FilterRun& run, FilterSpec& filter) {
    const std::int64_t least = filter.integer("minimum_size");
    rateNormalised(run, true, area, [&](const BlobRecord& r) { return r.area > least; });
}
// "AtMost": of the blobs smaller than "maximum_size", the largest are best.
void rateAtMost(FilterRun& run, FilterSpec& filter) {
    const std::int64_t most = filter.integer("maximum_size");
    rateNormalised(run, false, area, [&](const BlobRecord& r) { return r.area < most; });
}

void rateSizeSimilarTo(FilterRun& run, FilterSpec& filter) {
    const double size = filter.number("similar_size");
    rateKept(run, [&](const BlobRecord& r) { return similarityOfPositives(r.area, size); });
}

// "Size Similar To Mean": compared with the mean area of the kept blobs (integer division).
// "threshold" is part of the criterion's settings but does not enter the weight.
void rateSizeSimilarToMean(FilterRun& run, FilterSpec&) {
    const std::vector<std::uint32_t>& kept = run.keptBlobs();
    if (kept.empty()) return;
    std::uint64_t sum = 0;
    for (std::uint32_t label : kept) sum += run.record(label).area;
    const double mean = static_cast<double>(sum / kept.size());
    rateKept(run, [&](const BlobRecord& r) { return similarityOfPositives(r.area, mean); });
}

// "Size Similar To Median": compared with the area at position n / 2 (from 0) of the kept blobs'
// areas in increasing order; areas are compared whole, however large.
void rateSizeSimilarToMedian(FilterRun& run, FilterSpec&) {
    std::vector<KeyedBlob>& areas = criteriaScratch().keyed;
    areas.clear();
    for (std::uint32_t label : run.keptBlobs()) areas.push_back({label, run.record(label).area});
    if (areas.empty()) return;
    const auto middle = areas.begin() + static_cast<std::ptrdiff_t>(areas.size() / 2);
    std::nth_element(areas.begin(), middle, areas.end(), [](const KeyedBlob& a, const KeyedBlob& b) { return a.key < b.key; });
    const double median = middle->key;
    rateKept(run, [&](const BlobRecord& r) { return similarityOfPositives(r.area, median); });
}

// "Most Common Size": areas a <= b are close when 100 a / b (integer division) >= threshold x 100.
void rateMostCommonSize(FilterRun& run, FilterSpec& filter) {
    const int window = filter.integer("window_size");
    // Kept in double, so that a threshold of any size cannot overflow an integer.
    const double least = std::trunc(static_cast<double>(filter.number("threshold") * 100.0f));
    std::vector<KeyedBlob>& areas = criteriaScratch().keyed;
    areas.clear();
    for (std::uint32_t label : run.keptBlobs()) areas.push_back({label, run.record(label).area});
    rateByWindow(run, areas, window, [&](std::uint32_t a, std::uint32_t b) {
        return b > 0 && static_cast<double>(100ull * a / b) >= least;
    });
}

// ---- Bounding box ---------------------------------------------------------------------------------

// Rates every kept blob by weightOf(record, W, H) once the boxes are made.
template <class WeightOf>
void rateByBox(FilterRun& run, WeightOf weightOf) {
    run.ensureBoxes();
    const double w = run.width();
    const double h = run.height();
    rateKept(run, [&](const BlobRecord& r) { return weightOf(r, w, h); });
}

void rateWidest(FilterRun& run, FilterSpec&) {
    rateByBox(run, [](const BlobRecord& r, double w, double) { return boxWidth(r) / w; });
}
void rateNarrow(FilterRun& run, FilterSpec&) {
    rateByBox(run, [](const BlobRecord& r, double w, double) { return 1.0 - boxWidth(r) / w; });
}
void rateTallest(FilterRun& run, FilterSpec&) {
    rateByBox(run, [](const BlobRecord& r, double, double h) { return boxHeight(r) / h; });
}
void rateShortest(FilterRun& run, FilterSpec&) {
    rateByBox(run, [](const BlobRecord& r, double, double h) { return 1.0 - boxHeight(r) / h; });
}

void rateWiderThan(FilterRun& run, FilterSpec& filter) {
    const int amount = filter.integer("amount");
    rateByBox(run, [&](const BlobRecord& r, double, double) { return boxWidth(r) >= amount ? 1.0 : 0.0; });
}
void rateNarrowerThan(FilterRun& run, FilterSpec& filter) {
    const int amount = filter.integer("amount");
    rateByBox(run, [&](const BlobRecord& r, double, double) { return boxWidth(r) <= amount ? 1.0 : 0.0; });
}
void rateTallerThan(FilterRun& run, FilterSpec& filter) {
    const int amount = filter.integer("amount");
    rateByBox(run, [&](const BlobRecord& r, double, double) { return boxHeight(r) >= amount ? 1.0 : 0.0; });
}
void rateShorterThan(FilterRun& run, FilterSpec& filter) {
    const int amount = filter.integer("amount");
    rateByBox(run, [&](const BlobRecord& r, double, double) { return boxHeight(r) <= amount ? 1.0 : 0.0; });
}

// "Aspect": the box's width / height in pixels compared with "ratio" (min / max).
void rateAspect(FilterRun& run, FilterSpec& filter) {
    const double ratio = filter.number("ratio");
    rateByBox(run, [&](const BlobRecord& r, double, double) {
        return similarityOfPositives((boxWidth(r) + 1.0) / (boxHeight(r) + 1.0), ratio);
    });
}

// "Boxed": the share of its bounding box the blob fills, A / (box rows x box columns), both counted
// in pixels: 1 for a filled rectangle of any size, a one-row line included.
void rateBoxed(FilterRun& run, FilterSpec&) {
    rateByBox(run, [](const BlobRecord& r, double, double) {
        return r.area / ((boxHeight(r) + 1.0) * (boxWidth(r) + 1.0));
    });
}

// ---- Perimeter --------------------------------------------------------------------------------------

// Rates every kept blob by weightOf(A, P) once the perimeters are made.
template <class WeightOf>
void rateByPerimeter(FilterRun& run, WeightOf weightOf) {
    run.ensurePerimeters();
    rateKept(run, [&](const BlobRecord& r) { return weightOf(static_cast<double>(r.area), static_cast<double>(r.perimeter)); });
}

void rateCircularArea(FilterRun& run, FilterSpec&) {
    rateByPerimeter(run, [](double a, double p) {
        return p > 0.0 ? std::min(1.0, static_cast<double>(12.566371f) * a / (1.25 * p * p)) : 0.0;
    });
}
void ratePerimeterPerArea(FilterRun& run, FilterSpec&) {
    rateByPerimeter(run, [](double a, double p) { return a == 0.0 ? 0.0 : a > p ? p / a : 1.0; });
}
void rateAreaPerPerimeter(FilterRun& run, FilterSpec&) {
    rateByPerimeter(run, [](double a, double p) { return a == 0.0 ? 0.0 : a > p ? 1.0 - p / a : 1.0; });
}
// A / P^2, the square taken exactly (it would overflow 32 bits beyond a perimeter of 65535).
void rateAreaPerPerimeterSquared(FilterRun& run, FilterSpec&) {
    rateByPerimeter(run, [](double a, double p) { return p > 0.0 ? a / (p * p) : 0.0; });
}

// The side of a square (or of a right triangle's legs) of the blob's area, compared with a quarter
// of the perimeter (at least 1).
double quarterPerimeterLikeness(double side, double p) { return similarityOfPositives(side, std::max(1.0, p * 0.25)); }

void rateSquareish(FilterRun& run, FilterSpec&) {
    rateByPerimeter(run, [](double a, double p) { return quarterPerimeterLikeness(std::sqrt(a), p); });
}
void rateTriangular(FilterRun& run, FilterSpec&) {
    rateByPerimeter(run, [](double a, double p) { return quarterPerimeterLikeness(std::sqrt(2.0 * a), p); });
}

constexpr CriterionRate kSize[] = {
    {102, rateSizeSimilarTo}, {139, rateSizeSimilarToMean}, {142, rateSizeSimilarToMedian},
    {85, rateMostCommonSize}, {34, rateSmallest},           {21, rateLargest},
    {8, rateBiggerThan},      {33, rateSmallerThan},        {3, rateAtLeast},
    {4, rateAtMost},          {40, rateWidest},             {6, rateNarrow},
    {134, rateWiderThan},     {135, rateNarrowerThan},      {136, rateTallerThan},
    {137, rateShorterThan},   {18, rateTallest},            {32, rateShortest},
    {63, rateAspect},         {56, rateBoxed},              {31, rateCircularArea},
    {70, ratePerimeterPerArea}, {81, rateAreaPerPerimeter}, {141, rateAreaPerPerimeterSquared},
    {42, rateSquareish},      {35, rateTriangular},
};

}  // namespace

std::span<const CriterionRate> sizeCriteria() { return kSize; }

}  // namespace oc::blob
