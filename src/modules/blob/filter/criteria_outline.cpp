// Criteria rated from the traced outlines: circularity, orientation, contact with other blobs, and
// the distance to a point or to the blobs of another tab ("Nearest", "Furthest").
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/module_core.h"
#include "modules/blob/filter/criteria.h"
#include "modules/blob/filter/criteria_records.h"
#include "modules/blob/filter/criteria_shape.h"
#include "modules/blob/filter/filter_run.h"
#include "modules/blob/filter/outline_measures.h"
#include "modules/blob/filter/region_measures.h"

namespace oc::blob {

namespace {

constexpr double kPi = 3.14159274f;  // the single-precision value

double distance(double x, double y, double cx, double cy) { return std::hypot(x - cx, y - cy); }

// ---- Circularity ---------------------------------------------------------------------------

// The mean, over the outline pixels, of how close each one's distance from the centre of gravity
// comes to the radius of a disc of the blob's area; pixels at twice that radius or more add 0.
void rateCircularDeviation(FilterRun& run, FilterSpec&) {
    run.ensureCenters();
    const OutlineList& outlines = run.outlines().pixelOutlines(run);
    for (const std::uint32_t label : run.keptBlobs()) {
        const BlobRecord& record = run.record(label);
        const auto points = outlines.of(label);
        const double radius = std::sqrt(record.area / kPi);
        double sum = 0.0;
        for (const OutlinePoint& p : points) {
            const double d = distance(p.x, p.y, record.centerX, record.centerY);
            if (d < 2.0 * radius) sum += similarityOfPositives(d, radius);
        }
        run.setWeight(label, points.empty() ? 0.0f : static_cast<float>(sum / points.size()));
    }
}

// The mean, over the outline corners, of how close each one's distance from the centre of gravity
// comes to the mean of those distances. Corners lie half a pixel off the pixel grid, so even a
// one-pixel blob has a true circle of outline (weight 1).
void rateCircularPerimeter(FilterRun& run, FilterSpec&) {
    run.ensureCenters();
    const OutlineList& outlines = run.outlines().cornerOutlines(run);
    for (const std::uint32_t label : run.keptBlobs()) {
        const BlobRecord& record = run.record(label);
        const auto points = outlines.of(label);
        if (points.empty()) {
            run.setWeight(label, 0.0f);
            continue;
        }
        const auto cornerDistance = [&](const OutlinePoint& p) {
            return distance(p.x - 0.5, p.y - 0.5, record.centerX, record.centerY);
        };
        double mean = 0.0;
        for (const OutlinePoint& p : points) mean += cornerDistance(p);
        mean /= static_cast<double>(points.size());
        double sum = 0.0;
        for (const OutlinePoint& p : points) sum += similarityOfPositives(cornerDistance(p), mean);
        run.setWeight(label, static_cast<float>(sum / points.size()));
    }
}

// ---- Orientation -----------------------------------------------------------------------------

// Sums `step` over the successive points of each kept blob's outline and divides by the number of
// points times `divisor`; a blob without outline points gets 0.
template <typename Step>
void rateOutlineSteps(FilterRun& run, double divisor, Step step) {
    const OutlineList& outlines = run.outlines().pixelOutlines(run);
    for (const std::uint32_t label : run.keptBlobs()) {
        const auto points = outlines.of(label);
        double sum = 0.0;
        for (std::size_t k = 0; k + 1 < points.size(); ++k) sum += step(points[k], points[k + 1]);
        run.setWeight(label, points.empty() ? 0.0f : static_cast<float>(sum / (divisor * points.size())));
    }
}

void rateVertical(FilterRun& run, FilterSpec&) {
    rateOutlineSteps(run, 1.0, [](OutlinePoint a, OutlinePoint b) { return std::abs(a.y - b.y); });
}

void rateHorizontal(FilterRun& run, FilterSpec&) {
    rateOutlineSteps(run, 1.0, [](OutlinePoint a, OutlinePoint b) { return std::abs(a.x - b.x); });
}

void rateDiagonal(FilterRun& run, FilterSpec&) {
    rateOutlineSteps(run, 2.0,
                     [](OutlinePoint a, OutlinePoint b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); });
}

void rateDiagonalLeft(FilterRun& run, FilterSpec&) {
    rateOutlineSteps(run, 1.0, [](OutlinePoint a, OutlinePoint b) {
        return (a.y > b.y && a.x < b.x) || (a.y <= b.y && a.x > b.x) ? 1 : 0;
    });
}

void rateDiagonalRight(FilterRun& run, FilterSpec&) {
    rateOutlineSteps(run, 1.0, [](OutlinePoint a, OutlinePoint b) {
        return (a.y > b.y && a.x > b.x) || (a.y <= b.y && a.x < b.x) ? 1 : 0;
    });
}

// ---- Contact -----------------------------------------------------------------------------------

bool touchesAnother(const FilterRun& run, std::uint32_t label, std::span<const OutlinePoint> points) {
    for (const OutlinePoint& p : points) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const std::uint32_t other = run.labelAt(p.x + dx, p.y + dy);  // outlines keep off the frame
                if (other != 0 && other != label) return true;
            }
        }
    }
    return false;
}

void rateTouchesAnother(FilterRun& run, FilterSpec&) {
    const OutlineList& outlines = run.outlines().pixelOutlines(run);
    for (const std::uint32_t label : run.keptBlobs()) {
        run.setWeight(label, touchesAnother(run, label, outlines.of(label)) ? 1.0f : 0.0f);
    }
}

// ---- Distance to a point or to another tab ("object_coord") --------------------------------

// "c x,y": the centre of gravity against the point; "cp x,y": the nearest outline pixel against
// the point; "o<n>": the neighbour contacts with the blobs kept on tab n (a zero-based index, as
// for every tab a criterion names). Letters are read without regard to case.
struct ObjectCoord {
    enum class Form { Invalid, Center, Outline, Tab } form = Form::Invalid;
    double x = 0.0;
    double y = 0.0;
    int tab = -1;
};

// "x,y" as two numbers; a text without a comma is the point (0, 0). False for a coordinate that
// is not a number of at most a billion in size, whose squared distances would not be numbers.
bool parsePoint(const char* text, ObjectCoord& coord) {
    const char* comma = std::strchr(text, ',');
    if (comma == nullptr) return true;
    coord.x = std::strtod(text, nullptr);
    coord.y = std::strtod(comma + 1, nullptr);
    const auto usable = [](double v) { return std::isfinite(v) && std::fabs(v) <= 1e9; };
    return usable(coord.x) && usable(coord.y);
}

ObjectCoord parseObjectCoord(const std::string& text) {
    ObjectCoord coord;
    const char* s = text.c_str();
    while (std::isspace(static_cast<unsigned char>(*s))) ++s;
    const char first = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
    if (first == 'o') {
        char* end = nullptr;
        const long tab = std::strtol(s + 1, &end, 10);
        if (end == s + 1) return coord;
        coord.form = ObjectCoord::Form::Tab;
        coord.tab = tab < 0 || tab > 5 ? -1 : static_cast<int>(tab);  // a tab outside 0 ... 5 keeps no blob
    } else if (first == 'c') {
        const bool outline = std::tolower(static_cast<unsigned char>(s[1])) == 'p';
        if (!parsePoint(s + (outline ? 2 : 1), coord)) return coord;
        coord.form = outline ? ObjectCoord::Form::Outline : ObjectCoord::Form::Center;
    }
    return coord;
}

// The squared distance from the point to the image corner farthest from it.
double farthestCornerSquared(double px, double py, int width, int height) {
    const double dx = px <= width * 0.5 ? width - px : px;
    const double dy = py <= height * 0.5 ? height - py : py;
    return dx * dx + dy * dy;
}

// The smallest squared distance from the point to the blob's outline pixels, at most `limit`.
double outlineDistanceSquared(std::span<const OutlinePoint> points, double px, double py, double limit) {
    double best = limit;
    for (const OutlinePoint& p : points) best = std::min(best, (p.x - px) * (p.x - px) + (p.y - py) * (p.y - py));
    return best;
}

// "Nearest" 1 - d² / D², "Furthest" d² / D². No point of the image lies farther from P than the
// farthest corner, wherever P is, so both stay within 0 ... 1.
void rateAgainstPoint(FilterRun& run, const ObjectCoord& coord, bool nearest) {
    run.ensureCenters();
    const double limit = farthestCornerSquared(coord.x, coord.y, run.width(), run.height());
    const OutlineList* outlines =
        coord.form == ObjectCoord::Form::Outline ? &run.outlines().pixelOutlines(run) : nullptr;
    for (const std::uint32_t label : run.keptBlobs()) {
        const BlobRecord& record = run.record(label);
        double d2 = 0.0;
        if (outlines != nullptr) {
            d2 = outlineDistanceSquared(outlines->of(label), coord.x, coord.y, limit);
        } else {
            const double dx = record.centerX - coord.x;
            const double dy = record.centerY - coord.y;
            d2 = dx * dx + dy * dy;
        }
        const double ratio = d2 / limit;  // limit >= (W / 2)² > 0
        run.setWeight(label, static_cast<float>(nearest ? 1.0 - ratio : ratio));
    }
}

// The contact distance (in pixel steps) to the nearest neighbour zone of a blob kept on the other
// tab scores 1 / (1 + d) for "Nearest" and d for "Furthest"; the scores are graded against the
// best kept blob. A blob whose zone meets no blob of that tab has no distance and gets 0 from both.
void rateAgainstTab(FilterRun& run, int tab, bool nearest) {
    if (tab < 0) {  // a tab outside 0 ... 5 keeps no blob to meet
        for (const std::uint32_t label : run.keptBlobs()) run.setWeight(label, 0.0f);
        return;
    }
    RegionMeasures& regions = run.regions();
    if (!regions.findNeighbours(run, tab)) return;  // out of memory: no blob rated
    std::vector<float>& scores = run.outlines().scores();
    const auto& kept = run.keptBlobs();  // gathered after the zones, which gather their own
    for (const std::uint32_t label : kept) {
        std::uint32_t closest = 0xFFFFFFFFu;
        for (const NeighbourContact& contact : regions.neighboursOf(label)) {
            if (contact.other != label && run.isKeptOn(contact.other, tab)) closest = std::min(closest, contact.distance);
        }
        const double steps = closest / 3.0;
        scores[label] = closest == 0xFFFFFFFFu ? 0.0f : static_cast<float>(nearest ? 1.0 / (1.0 + steps) : steps);
    }
    rateRelativeToBest(run, kept, scores);
}

void rateDistance(FilterRun& run, FilterSpec& filter, bool nearest) {
    const ObjectCoord coord = parseObjectCoord(filter.text("object_coord"));
    if (coord.form == ObjectCoord::Form::Invalid) {
        if (run.reporter() != nullptr) {
            run.reporter()->reportTextOnce(
                "Error - The object_coord of Nearest and Furthest must be \"c x,y\", \"cp x,y\" or \"o\" followed by a "
                "tab number!");
        }
        return;
    }
    if (coord.form == ObjectCoord::Form::Tab) {
        rateAgainstTab(run, coord.tab, nearest);
    } else {
        rateAgainstPoint(run, coord, nearest);
    }
}

void rateNearest(FilterRun& run, FilterSpec& filter) { rateDistance(run, filter, true); }
void rateFurthest(FilterRun& run, FilterSpec& filter) { rateDistance(run, filter, false); }

constexpr CriterionRate kOutlineCriteria[] = {
    {86, rateCircularDeviation}, {100, rateCircularPerimeter}, {39, rateVertical},    {20, rateHorizontal},
    {15, rateDiagonal},          {53, rateDiagonalLeft},       {54, rateDiagonalRight}, {107, rateTouchesAnother},
    {25, rateNearest},           {17, rateFurthest},
};

}  // namespace

std::span<const CriterionRate> outlineCriteria() {
    static const std::vector<CriterionRate> all = [] {
        std::vector<CriterionRate> rows(std::begin(kOutlineCriteria), std::end(kOutlineCriteria));
        const auto shapes = shapeCriteria();
        rows.insert(rows.end(), shapes.begin(), shapes.end());
        return rows;
    }();
    return all;
}

}  // namespace oc::blob
