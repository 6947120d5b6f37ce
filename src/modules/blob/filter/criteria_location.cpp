// Location criteria: where a blob's centre of gravity lies in the image, and whether the blob
// touches the image border. Rows with a larger y count as higher up (the first row in memory is the
// bottom of the picture).
#include <algorithm>

#include "modules/blob/filter/criteria_records.h"

namespace oc::blob {

namespace {

// Rates every kept blob by weightOf(x, y, W, H) from its centre of gravity and the image size.
template <class WeightOf>
void rateByCenter(FilterRun& run, WeightOf weightOf) {
    run.ensureCenters();
    const double w = run.width();
    const double h = run.height();
    rateKept(run, [&](const BlobRecord& r) { return weightOf(double{r.centerX}, double{r.centerY}, w, h); });
}

// Squared distance from the image centre over that of a corner: 0 at the centre, 1 at a corner.
double outwardness(double x, double y, double w, double h) {
    return (square(x - w * 0.5) + square(y - h * 0.5)) / (square(w * 0.5) + square(h * 0.5));
}

void rateCenter(FilterRun& run, FilterSpec&) {
    rateByCenter(run, [](double x, double y, double w, double h) { return 1.0 - outwardness(x, y, w, h); });
}
void rateOutward(FilterRun& run, FilterSpec&) { rateByCenter(run, outwardness); }
void rateHorizontalCenter(FilterRun& run, FilterSpec&) {
    rateByCenter(run, [](double x, double, double w, double) { return 1.0 - square(x - w * 0.5) / square(w * 0.5); });
}
void rateVerticalCenter(FilterRun& run, FilterSpec&) {
    const double half = run.height() / 2;  // halved by integer division
    rateByCenter(run, [&](double, double y, double, double) { return 1.0 - square(y - half) / square(half); });
}
void rateTop(FilterRun& run, FilterSpec&) {
    rateByCenter(run, [](double, double y, double, double h) { return square(y / h); });
}
void rateBottom(FilterRun& run, FilterSpec&) {
    rateByCenter(run, [](double, double y, double, double h) { return 1.0 - square(y / h); });
}
void rateLeft(FilterRun& run, FilterSpec&) {
    rateByCenter(run, [](double x, double, double w, double) { return 1.0 - square(x / w); });
}
void rateRight(FilterRun& run, FilterSpec&) {
    rateByCenter(run, [](double x, double, double w, double) { return square(x / w); });
}
void rateTopLeft(FilterRun& run, FilterSpec&) {
    rateByCenter(run, [](double x, double y, double w, double h) { return (w - x) * y / (w * h); });
}
void rateTopRight(FilterRun& run, FilterSpec&) {
    rateByCenter(run, [](double x, double y, double w, double h) { return x * y / (w * h); });
}
void rateBottomLeft(FilterRun& run, FilterSpec&) {
    rateByCenter(run, [](double x, double y, double w, double h) { return (w - x) * (h - y) / (w * h); });
}
void rateBottomRight(FilterRun& run, FilterSpec&) {
    rateByCenter(run, [](double x, double y, double w, double h) { return x * (h - y) / (w * h); });
}

void rateAboveY(FilterRun& run, FilterSpec& filter) {
    const double level = filter.integer("y_coordinate");
    rateByCenter(run, [&](double, double y, double, double) { return y >= level ? 1.0 : 0.0; });
}
void rateBelowY(FilterRun& run, FilterSpec& filter) {
    const double level = filter.integer("y_coordinate");
    rateByCenter(run, [&](double, double y, double, double) { return y < level ? 1.0 : 0.0; });
}
void rateLeftOfX(FilterRun& run, FilterSpec& filter) {
    const double level = filter.number("x_coordinate");
    rateByCenter(run, [&](double x, double, double, double) { return x < level ? 1.0 : 0.0; });
}
void rateRightOfX(FilterRun& run, FilterSpec& filter) {
    const double level = filter.number("x_coordinate");
    rateByCenter(run, [&](double x, double, double, double) { return x >= level ? 1.0 : 0.0; });
}

// 1 - (v - target)^2 / D^2 with D the distance from the target to the farther end of 0 ... size
// (size - target when the target lies in the first half, else target); never below 0, which only
// a target outside the image could otherwise give.
double nearness(double v, double target, double size) {
    const double reach = target <= size * 0.5 ? size - target : target;
    return std::max(0.0, 1.0 - square(v - target) / square(reach));
}

void rateNearestX(FilterRun& run, FilterSpec& filter) {
    const double target = filter.number("x_coord");
    rateByCenter(run, [&](double x, double, double w, double) { return nearness(x, target, w); });
}
// "Nearest Y": as "Nearest X", along the rows, with "y_coord" and the image height.
void rateNearestY(FilterRun& run, FilterSpec& filter) {
    const double target = filter.number("y_coord");
    rateByCenter(run, [&](double, double y, double, double h) { return nearness(y, target, h); });
}

// ---- Border -------------------------------------------------------------------------------------
// A blob touches a side when its bounding box reaches the row or column just inside the blackened
// one-pixel frame: row 1 (bottom), row H - 2 (top), column 1 (left), column W - 2 (right).

enum Side : unsigned { kBottom = 1, kTop = 2, kLeft = 4, kRight = 8, kAnySide = 15 };

unsigned sidesTouched(const BlobRecord& r, int w, int h) {
    unsigned sides = 0;
    if (r.minRow <= 1) sides |= kBottom;
    if (r.maxRow >= h - 2) sides |= kTop;
    if (r.minColumn <= 1) sides |= kLeft;
    if (r.maxColumn >= w - 2) sides |= kRight;
    return sides;
}

// Keeps (weight 1) the blobs that touch one of `Sides` (or, with `Avoid`, that touch none of them)
// and removes the others from the tab at once (weight 0).
template <unsigned Sides, bool Avoid>
void rateBorder(FilterRun& run, FilterSpec&) {
    run.ensureBoxes();
    for (std::uint32_t label : run.keptBlobs()) {
        const bool pass = ((sidesTouched(run.record(label), run.width(), run.height()) & Sides) != 0) != Avoid;
        run.setWeight(label, pass ? 1.0f : 0.0f);
        if (!pass) run.drop(label);
    }
}

constexpr CriterionRate kLocation[] = {
    {132, rateNearestX},
    {133, rateNearestY},
    {11, rateCenter},
    {75, rateHorizontalCenter},
    {76, rateVerticalCenter},
    {26, rateOutward},
    {38, rateTop},
    {9, rateBottom},
    {22, rateLeft},
    {28, rateRight},
    {94, rateTopLeft},
    {95, rateTopRight},
    {96, rateBottomLeft},
    {97, rateBottomRight},
    {43, rateAboveY},
    {44, rateBelowY},
    {45, rateLeftOfX},
    {46, rateRightOfX},
    {60, rateBorder<kAnySide, false>},
    {108, rateBorder<kBottom, false>},
    {109, rateBorder<kTop, false>},
    {110, rateBorder<kLeft, false>},
    {111, rateBorder<kRight, false>},
    {61, rateBorder<kAnySide, true>},
    {112, rateBorder<kBottom, true>},
    {113, rateBorder<kTop, true>},
    {114, rateBorder<kLeft, true>},
    {115, rateBorder<kRight, true>},
};

}  // namespace

std::span<const CriterionRate> locationCriteria() { return kLocation; }

}  // namespace oc::blob
