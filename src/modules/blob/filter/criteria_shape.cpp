// Shape criteria rated from the traced outline pixels. Their weights are graded: each blob first gets
// a score from its own outline, and the weight is that score divided by the best score of the
// blobs kept on the tab (so the default weight threshold 1.0 keeps the best blob), except for the
// yes/no "Degree Range".
#include "modules/blob/filter/criteria_shape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/module_core.h"
#include "modules/blob/filter/criteria_records.h"
#include "modules/blob/filter/filter_run.h"
#include "modules/blob/filter/outline_measures.h"

namespace oc::blob {

void rateRelativeToBest(FilterRun& run, std::span<const std::uint32_t> kept, const std::vector<float>& scores) {
    float best = 0.0f;
    for (const std::uint32_t label : kept) best = std::max(best, scores[label]);
    for (const std::uint32_t label : kept) run.setWeight(label, best > 0.0f ? scores[label] / best : 0.0f);
}

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

struct Vec {
    double x = 0.0;
    double y = 0.0;
};

Vec at(const OutlinePoint& p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }
double length(Vec a, Vec b) { return std::hypot(b.x - a.x, b.y - a.y); }
// Twice the signed area of the triangle (o, a, b).
double cross(Vec o, Vec a, Vec b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

double segmentDistance(Vec p, Vec a, Vec b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double squared = dx * dx + dy * dy;
    const double t = squared > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / squared, 0.0, 1.0) : 0.0;
    return length(p, {a.x + t * dx, a.y + t * dy});
}

// The point farthest from `from` (the first in tracing order of equally far ones).
std::size_t farthestFrom(std::span<const OutlinePoint> points, Vec from) {
    std::size_t best = 0;
    double bestDistance = -1.0;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const double d = length(from, at(points[k]));
        if (d > bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return best;
}

Vec centerOf(const BlobRecord& record) { return {record.centerX, record.centerY}; }

// Direction of `to` seen from `from`, in degrees 0 ... 360 counter-clockwise from the column axis,
// with rows of larger y counting as higher up.
double degreeOf(Vec from, Vec to) {
    const double degree = std::atan2(to.y - from.y, to.x - from.x) * kDegreesPerRadian;
    return degree < 0.0 ? degree + 360.0 : degree;
}

// The degree within 0 ... 360; a value that is no finite number counts as 0.
double wrapDegree(double degree) {
    if (!std::isfinite(degree)) return 0.0;
    const double wrapped = std::fmod(degree, 360.0);
    return wrapped < 0.0 ? wrapped + 360.0 : wrapped;
}

// The angle between two directions, 0 ... 180 degrees.
double degreeGap(double a, double b) {
    const double gap = std::fabs(wrapDegree(a) - wrapDegree(b));
    return gap > 180.0 ? 360.0 - gap : gap;
}

// Scores every kept blob with `score(label, outline)` (0 for a blob without outline) and grades the
// scores against the best one.
template <typename Score>
void rateGraded(FilterRun& run, Score score) {
    run.ensureCenters();
    const OutlineList& outlines = run.outlines().pixelOutlines(run);
    std::vector<float>& scores = run.outlines().scores();
    const auto& kept = run.keptBlobs();
    for (const std::uint32_t label : kept) {
        const auto points = outlines.of(label);
        scores[label] = points.empty() ? 0.0f : static_cast<float>(score(run.record(label), points));
    }
    rateRelativeToBest(run, kept, scores);
}

// ---- Polygon fits ------------------------------------------------------------------------------

// A polygon of 3 or 4 corners fitted to an outline, corners in tracing order: the outline pixel
// farthest from the centre of gravity, the one farthest from that, and then for a triangle the one
// farthest from the line through both, for a quadrilateral the farthest on each side of that line
// (a side without pixels repeats the first corner, so the polygon degenerates).
struct Polygon {
    std::array<Vec, 4> corners{};
    int count = 0;
    Vec corner(int i) const { return corners[static_cast<std::size_t>(i % count)]; }
};

Polygon fitPolygon(std::span<const OutlinePoint> points, Vec center, int sides) {
    std::array<std::size_t, 4> index{};
    index[0] = farthestFrom(points, center);
    index[1] = farthestFrom(points, at(points[index[0]]));
    const Vec a = at(points[index[0]]);
    const Vec b = at(points[index[1]]);
    std::size_t left = index[0];
    std::size_t right = index[0];
    double mostLeft = 0.0;
    double mostRight = 0.0;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const double c = cross(a, b, at(points[k]));
        const double side = sides == 3 ? std::fabs(c) : c;
        if (side > mostLeft) {
            mostLeft = side;
            left = k;
        }
        if (-c > mostRight) {
            mostRight = -c;
            right = k;
        }
    }
    index[2] = left;
    index[3] = right;
    std::sort(index.begin(), index.begin() + sides);
    Polygon polygon;
    polygon.count = sides;
    for (int i = 0; i < sides; ++i) polygon.corners[static_cast<std::size_t>(i)] = at(points[index[static_cast<std::size_t>(i)]]);
    return polygon;
}

double polygonPerimeter(const Polygon& polygon) {
    double sum = 0.0;
    for (int i = 0; i < polygon.count; ++i) sum += length(polygon.corner(i), polygon.corner(i + 1));
    return sum;
}

double polygonArea(const Polygon& polygon) {
    double twice = 0.0;
    for (int i = 1; i + 1 < polygon.count; ++i) twice += cross(polygon.corner(0), polygon.corner(i), polygon.corner(i + 1));
    return std::fabs(twice) * 0.5;
}

// The length of the closed path through the outline pixels.
double outlineLength(std::span<const OutlinePoint> points) {
    double sum = 0.0;
    for (std::size_t k = 0; k < points.size(); ++k) sum += length(at(points[k]), at(points[(k + 1) % points.size()]));
    return sum;
}

enum class PolygonMeasure { Sides, Perimeter, Area, Deviation };

// Scores of the polygon criteria (a regular polygon of the right corner count scores 1):
// - Sides: shortest side / longest side;
// - Perimeter: the polygon's perimeter against the length of the outline path, min / max;
// - Area: the blob's pixel count against the pixels a digital polygon of that shape covers
//   (its area + half its perimeter + 1, as for a polygon through pixel centres), min / max;
// - Deviation: 1 / (1 + the mean distance in pixels of the outline pixels from the polygon).
double polygonScore(const BlobRecord& record, std::span<const OutlinePoint> points, int sides,
                    PolygonMeasure measure) {
    const Polygon polygon = fitPolygon(points, centerOf(record), sides);
    switch (measure) {
        case PolygonMeasure::Sides: {
            double shortest = length(polygon.corner(0), polygon.corner(1));
            double longest = shortest;
            for (int i = 1; i < sides; ++i) {
                const double side = length(polygon.corner(i), polygon.corner(i + 1));
                shortest = std::min(shortest, side);
                longest = std::max(longest, side);
            }
            return longest > 0.0 ? shortest / longest : 0.0;
        }
        case PolygonMeasure::Perimeter:
            return similarityOfPositives(polygonPerimeter(polygon), outlineLength(points));
        case PolygonMeasure::Area:
            return similarityOfPositives(record.area, polygonArea(polygon) + polygonPerimeter(polygon) * 0.5 + 1.0);
        case PolygonMeasure::Deviation: {
            double sum = 0.0;
            for (const OutlinePoint& p : points) {
                double nearest = segmentDistance(at(p), polygon.corner(0), polygon.corner(1));
                for (int i = 1; i < sides; ++i) {
                    nearest = std::min(nearest, segmentDistance(at(p), polygon.corner(i), polygon.corner(i + 1)));
                }
                sum += nearest;
            }
            return 1.0 / (1.0 + sum / points.size());
        }
    }
    return 0.0;
}

template <int Sides, PolygonMeasure Measure>
void ratePolygon(FilterRun& run, FilterSpec&) {
    rateGraded(run, [](const BlobRecord& record, std::span<const OutlinePoint> points) {
        return polygonScore(record, points, Sides, Measure);
    });
}

// ---- Smoothness of the outline ---------------------------------------------------------------

// The mean distance of each outline pixel from the mean position of the pixels up to `reach` steps
// before and after it in the outline (as many on each side, fewer near the ends of the sequence,
// which does not run on past its end: a thin part is listed once, so its ends are no neighbours):
// 0 for a straight path, larger for corners and jags at that scale.
double localDeviation(std::span<const OutlinePoint> points, std::size_t reach) {
    const std::size_t n = points.size();
    if (n == 0) return 0.0;
    double sum = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t side = std::min({reach, k, n - 1 - k});
        Vec mean;
        for (std::size_t j = k - side; j <= k + side; ++j) {
            mean.x += points[j].x;
            mean.y += points[j].y;
        }
        const double count = static_cast<double>(2 * side + 1);
        sum += length(at(points[k]), {mean.x / count, mean.y / count});
    }
    return sum / static_cast<double>(n);
}

// "Smoothness" 62: 1 / (1 + the deviation of the outline from its mean over 3 pixels either side).
void rateSmoothness(FilterRun& run, FilterSpec&) {
    rateGraded(run, [](const BlobRecord&, std::span<const OutlinePoint> points) {
        return 1.0 / (1.0 + localDeviation(points, 3));
    });
}

// "Grittiness": the deviation of the outline from its mean over 1 pixel either side (the grittiest
// blob gets 1).
void rateGrittiness(FilterRun& run, FilterSpec&) {
    rateGraded(run, [](const BlobRecord&, std::span<const OutlinePoint> points) { return localDeviation(points, 1); });
}

// "Spiked": how far the outline juts out beyond its surroundings: with r the distance of each
// outline pixel from the centre of gravity and r̄ its mean over a window of n / 16 pixels (at least 2)
// either side, the sum of the excesses max(0, r - r̄) divided by n times the mean radius.
double spikeScore(const BlobRecord& record, std::span<const OutlinePoint> points) {
    const std::size_t n = points.size();
    const std::size_t reach = std::max<std::size_t>(2, n / 16);
    const Vec center = centerOf(record);
    const auto radius = [&](std::size_t k) { return length(center, at(points[k % n])); };
    const std::size_t base = n * (reach / n + 1);  // a multiple of n above reach: base + k - reach >= 0
    const double count = static_cast<double>(2 * reach + 1);
    double window = 0.0;  // the radii from k - reach to k + reach, starting at k = 0
    for (std::size_t j = base - reach; j <= base + reach; ++j) window += radius(j);
    double excess = 0.0;
    double total = 0.0;
    for (std::size_t k = base; k < base + n; ++k) {
        const double r = radius(k);
        total += r;
        excess += std::max(0.0, r - window / count);
        window += radius(k + reach + 1) - radius(k - reach);
    }
    return total > 0.0 ? excess / total : 0.0;
}

void rateSpiked(FilterRun& run, FilterSpec&) { rateGraded(run, spikeScore); }

// "Straightest": with L the distance between the outline pixel farthest from the centre of gravity
// and the one farthest from that, and m the mean distance of the outline pixels from the line
// through both, 1 - min(1, 2m / L): near 1 for a thin straight bar, lower for a thick or bent one.
double straightScore(const BlobRecord& record, std::span<const OutlinePoint> points) {
    const Vec a = at(points[farthestFrom(points, centerOf(record))]);
    const Vec b = at(points[farthestFrom(points, a)]);
    const double span = length(a, b);
    if (span <= 0.0) return 0.0;
    double sum = 0.0;
    for (const OutlinePoint& p : points) sum += std::fabs(cross(a, b, at(p))) / span;
    return 1.0 - std::min(1.0, 2.0 * (sum / points.size()) / span);
}

void rateStraightest(FilterRun& run, FilterSpec&) { rateGraded(run, straightScore); }

// ---- Directions ----------------------------------------------------------------------------------

// The direction of the blob's largest radius: from its centre of gravity to the outline pixel
// farthest from it (the first in tracing order of equally far ones).
double maxRadiusDegree(const BlobRecord& record, std::span<const OutlinePoint> points) {
    const Vec center = centerOf(record);
    return degreeOf(center, at(points[farthestFrom(points, center)]));
}

// "Max Radius Degree": 1 - (angle between the largest radius and "degree") / 180.
void rateMaxRadiusDegree(FilterRun& run, FilterSpec& filter) {
    const double wanted = filter.number("degree");
    rateGraded(run, [wanted](const BlobRecord& record, std::span<const OutlinePoint> points) {
        return 1.0 - degreeGap(maxRadiusDegree(record, points), wanted) / 180.0;
    });
}

// "Degree Range": 1 when the direction of the largest radius lies from "min_degree" to
// "max_degree" counter-clockwise (both taken modulo 360, so 300 to 60 spans the column axis),
// else 0; a blob without outline gets 0.
void rateDegreeRange(FilterRun& run, FilterSpec& filter) {
    run.ensureCenters();
    const double low = wrapDegree(filter.number("min_degree"));
    const double high = wrapDegree(filter.number("max_degree"));
    const OutlineList& outlines = run.outlines().pixelOutlines(run);
    for (const std::uint32_t label : run.keptBlobs()) {
        const auto points = outlines.of(label);
        bool inside = false;
        if (!points.empty()) {
            const double degree = maxRadiusDegree(run.record(label), points);
            inside = low <= high ? degree >= low && degree <= high : degree >= low || degree <= high;
        }
        run.setWeight(label, inside ? 1.0f : 0.0f);
    }
}

// The interior angle of the polygon at corner i, in degrees (0 for a side of no length).
double cornerAngle(const Polygon& polygon, int i) {
    const Vec c = polygon.corner(i);
    const Vec a = polygon.corner(i + polygon.count - 1);
    const Vec b = polygon.corner(i + 1);
    const double lengths = length(c, a) * length(c, b);
    if (lengths <= 0.0) return 0.0;
    const double cosine = ((a.x - c.x) * (b.x - c.x) + (a.y - c.y) * (b.y - c.y)) / lengths;
    return std::acos(std::clamp(cosine, -1.0, 1.0)) * kDegreesPerRadian;
}

// "Triangle Degree": the fitted triangle points where its sharpest corner (smallest interior angle)
// lies, seen from the centre of gravity; the score is 1 - (angle between that direction and
// "degree") / 180.
void rateTriangleDegree(FilterRun& run, FilterSpec& filter) {
    const double wanted = filter.number("degree");
    rateGraded(run, [wanted](const BlobRecord& record, std::span<const OutlinePoint> points) {
        const Polygon triangle = fitPolygon(points, centerOf(record), 3);
        int sharpest = 0;
        for (int i = 1; i < 3; ++i) {
            if (cornerAngle(triangle, i) < cornerAngle(triangle, sharpest)) sharpest = i;
        }
        return 1.0 - degreeGap(degreeOf(centerOf(record), triangle.corner(sharpest)), wanted) / 180.0;
    });
}

// ---- Bitmap template -------------------------------------------------------------------------------

// "Bitmap" compares each blob with a reference shape drawn in "pixels": rows separated by ',', ';',
// '/', '|' or line breaks, the first row the top of the shape (largest y); '1', '#', 'x', 'X' and '*'
// are shape cells, any other character background. The blob's bounding box is cut into a grid of
// "features" x "features" cells (absent or 0: the bitmap's own columns x rows; at most 64 a side),
// a cell is shape when at least half of its pixels belong to the blob, and the score is the share of
// cells that agree with the bitmap sampled at the same cells. The bitmap on the grid is cached in
// "_hist" (one '1' or '0' per cell, top row first), the grid size in "_features" ("columns,rows"),
// and the texts it was made from in "_hist_index".
struct Grid {
    int columns = 0;
    int rows = 0;
    const std::string* cells = nullptr;
};

constexpr int kMaxGridSide = 64;

bool isShapeCell(char c) { return c == '1' || c == '#' || c == 'x' || c == 'X' || c == '*'; }
bool isRowBreak(char c) { return c == ',' || c == ';' || c == '/' || c == '|' || c == '\n' || c == '\r'; }

// The bitmap sampled at the centres of a columns x rows grid; empty when the bitmap has no cell.
std::string sampleBitmap(const std::string& pixels, int features, int& columns, int& rows) {
    std::vector<std::string> lines(1);
    for (const char c : pixels) {
        if (isRowBreak(c)) {
            if (!lines.back().empty()) lines.emplace_back();
        } else if (c != ' ' && c != '\t') {
            lines.back() += c;
        }
    }
    if (lines.back().empty()) lines.pop_back();
    std::size_t widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, line.size());
    if (lines.empty() || widest == 0) return {};
    columns = features > 0 ? features : static_cast<int>(std::min<std::size_t>(widest, kMaxGridSide));
    rows = features > 0 ? features : static_cast<int>(std::min<std::size_t>(lines.size(), kMaxGridSide));
    std::string cells;
    for (int j = 0; j < rows; ++j) {
        const std::string& line = lines[(2 * static_cast<std::size_t>(j) + 1) * lines.size() / (2 * rows)];
        for (int i = 0; i < columns; ++i) {
            const std::size_t column = (2 * static_cast<std::size_t>(i) + 1) * widest / (2 * columns);
            cells += column < line.size() && isShapeCell(line[column]) ? '1' : '0';
        }
    }
    return cells;
}

// The grid from the caches, rebuilt when "pixels" or "features" changed since they were made.
Grid bitmapGrid(FilterSpec& filter) {
    const std::string pixels = filter.text("pixels");
    const int features = std::min(filter.integer("features"), kMaxGridSide);
    const std::string source = pixels + '\n' + std::to_string(features);
    Grid grid;
    const std::string* index = filter.find("_hist_index");
    const std::string* size = filter.find("_features");
    if (index == nullptr || *index != source || size == nullptr ||
        std::sscanf(size->c_str(), "%d,%d", &grid.columns, &grid.rows) != 2) {
        filter.set("_hist", sampleBitmap(pixels, features, grid.columns, grid.rows));
        filter.set("_features", std::to_string(grid.columns) + ',' + std::to_string(grid.rows));
        filter.set("_hist_index", source);
    }
    grid.cells = filter.find("_hist");
    if (grid.cells->size() != static_cast<std::size_t>(grid.columns) * grid.rows) grid.cells = nullptr;
    return grid;
}

// Whether at least half of the pixels of the box part [x0, x1) x [y0, y1) belong to the blob.
bool mostlyBlob(const FilterRun& run, std::uint32_t label, int x0, int x1, int y0, int y1) {
    int inside = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) inside += run.labelAt(x, y) == label ? 1 : 0;
    }
    return 2 * inside >= (x1 - x0) * (y1 - y0);
}

double bitmapScore(const FilterRun& run, std::uint32_t label, const Grid& grid) {
    const BlobRecord& record = run.record(label);
    const int width = record.maxColumn - record.minColumn + 1;
    const int height = record.maxRow - record.minRow + 1;
    int agreeing = 0;
    for (int j = 0; j < grid.rows; ++j) {
        // Grid rows run from the top of the box (largest y) down.
        const int top = record.maxRow + 1 - j * height / grid.rows;
        const int bottom = std::min(top - 1, record.maxRow + 1 - (j + 1) * height / grid.rows);
        for (int i = 0; i < grid.columns; ++i) {
            const int left = record.minColumn + i * width / grid.columns;
            const int right = std::max(left + 1, record.minColumn + (i + 1) * width / grid.columns);
            const bool shape = mostlyBlob(run, label, left, right, bottom, top);
            const char wanted = (*grid.cells)[static_cast<std::size_t>(j) * grid.columns + i];
            agreeing += shape == (wanted == '1') ? 1 : 0;
        }
    }
    return static_cast<double>(agreeing) / (static_cast<double>(grid.columns) * grid.rows);
}

void rateBitmap(FilterRun& run, FilterSpec& filter) {
    const Grid grid = bitmapGrid(filter);
    if (grid.cells == nullptr || grid.cells->empty()) {
        if (run.reporter() != nullptr) {
            run.reporter()->reportTextOnce("Error - The Bitmap filter needs a \"pixels\" shape of rows of 1 and 0!");
        }
        return;
    }
    run.ensureBoxes();
    std::vector<float>& scores = run.outlines().scores();
    const auto& kept = run.keptBlobs();
    for (const std::uint32_t label : kept) {
        scores[label] = run.record(label).area == 0 ? 0.0f : static_cast<float>(bitmapScore(run, label, grid));
    }
    rateRelativeToBest(run, kept, scores);
}

constexpr CriterionRate kShapeCriteria[] = {
    {66, ratePolygon<4, PolygonMeasure::Sides>},
    {67, ratePolygon<4, PolygonMeasure::Perimeter>},
    {68, ratePolygon<4, PolygonMeasure::Area>},
    {69, ratePolygon<4, PolygonMeasure::Deviation>},
    {71, ratePolygon<3, PolygonMeasure::Sides>},
    {72, ratePolygon<3, PolygonMeasure::Perimeter>},
    {73, ratePolygon<3, PolygonMeasure::Area>},
    {74, ratePolygon<3, PolygonMeasure::Deviation>},
    {62, rateSmoothness},
    {36, rateStraightest},
    {103, rateGrittiness},
    {105, rateSpiked},
    {13, rateMaxRadiusDegree},
    {131, rateDegreeRange},
    {82, rateTriangleDegree},
    {55, rateBitmap},
};

}  // namespace

std::span<const CriterionRate> shapeCriteria() { return kShapeCriteria; }

}  // namespace oc::blob
