// UltimatePoints: reduces each white region to its ultimate eroded points, the centers left by repeated erosion.
//
// The ultimate eroded points are the peaks of the distance map of the object pixels (any byte
// non-zero): each object pixel's distance to the nearest black pixel or to the outside of the
// image, in the 5 - 7 - 11 disc metric. A peak is a plateau of one distance with no higher
// neighbour (8-connected); it gives one point, its pixel nearest to the plateau's mean position
// (the first in raster order on ties). Points nearer than "min_distance" pixels to a higher point
// (or an equal one found earlier) are merged into it; 0 keeps every point. The image turns black
// with a white square dot of side "marker_size" (clamped to 1 ... 50) centred on each point.
// ULTIMATE_POINT_COUNT and ULTIMATE_POINTS (x and y pairs, in raster order) are published.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/morphology/peaks.h"
#include "vars/published_array.h"
#include "vars/variable_store.h"

namespace oc::modules {

class UltimatePointsCore final : public virtual ModuleCore {
public:
    UltimatePointsCore() {
        declareInt("min_distance", minDistance_, 0);
        declareInt("marker_size", markerSize_, 1);
    }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        if (width < 1 || height < 1) return 1;
        morphology::objectDistances(image, width, height, padded_, heights_);
        const std::vector<morphology::Peak> peaks = morphology::findPeaks(heights_.data(), width, height, peakOf_, pixels_);
        std::vector<Point> points;
        for (const morphology::Peak& peak : peaks) points.push_back({centralPixel(peak, width), peak.height});
        points = mergeNearPoints(points, width);
        std::memset(image, 0, static_cast<std::size_t>(width) * height * 3);
        coordinates_.clear();
        for (const Point& point : points) {
            const int x = static_cast<int>(point.pixel % width), y = static_cast<int>(point.pixel / width);
            drawDot(image, width, height, x, y);
            coordinates_.append(x);
            coordinates_.append(y);
        }
        publishInt("ULTIMATE_POINT_COUNT", static_cast<std::int32_t>(points.size()));
        coordinates_.publish("ULTIMATE_POINTS");
        return 1;
    }

private:
    struct Point {
        std::uint32_t pixel, height;
    };

    // The peak pixel nearest to the mean position of the peak's pixels.
    std::uint32_t centralPixel(const morphology::Peak& peak, int width) const {
        double sumX = 0, sumY = 0;
        for (std::size_t k = peak.first; k < peak.first + peak.count; ++k) {
            sumX += pixels_[k] % width;
            sumY += pixels_[k] / width;
        }
        const double meanX = sumX / peak.count, meanY = sumY / peak.count;
        std::uint32_t best = pixels_[peak.first];
        double bestDistance = -1;
        for (std::size_t k = peak.first; k < peak.first + peak.count; ++k) {
            const double dx = pixels_[k] % width - meanX, dy = pixels_[k] / width - meanY;
            const double distance = dx * dx + dy * dy;
            if (bestDistance < 0 || distance < bestDistance || (distance == bestDistance && pixels_[k] < best)) {
                best = pixels_[k];
                bestDistance = distance;
            }
        }
        return best;
    }

    // Keeps the points from the highest down, dropping those nearer than min_distance to a kept
    // one; returns the kept points in raster order.
    std::vector<Point> mergeNearPoints(std::vector<Point> points, int width) const {
        const long long limit = std::clamp(minDistance_, 0, 1000);
        std::stable_sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.height > b.height; });
        std::vector<Point> kept;
        for (const Point& point : points) {
            const bool near = std::any_of(kept.begin(), kept.end(), [&](const Point& other) {
                const long long dx = static_cast<long long>(point.pixel % width) - other.pixel % width;
                const long long dy = static_cast<long long>(point.pixel / width) - other.pixel / width;
                return dx * dx + dy * dy < limit * limit;
            });
            if (!near) kept.push_back(point);
        }
        std::sort(kept.begin(), kept.end(), [](const Point& a, const Point& b) { return a.pixel < b.pixel; });
        return kept;
    }

    // A white square of side marker_size centred on (x, y) (one pixel further right and down
    // for even sides), cut at the image edge.
    void drawDot(unsigned char* image, int width, int height, int x, int y) const {
        const int side = std::clamp(markerSize_, 1, 50);
        const int left = std::max(0, x - (side - 1) / 2), right = std::min(width - 1, x + side / 2);
        const int top = std::max(0, y - (side - 1) / 2), bottom = std::min(height - 1, y + side / 2);
        for (int v = top; v <= bottom; ++v) {
            std::memset(image + 3 * (static_cast<std::size_t>(v) * width + left), 255, 3 * static_cast<std::size_t>(right - left + 1));
        }
    }

    int minDistance_ = 0, markerSize_ = 1;
    std::vector<std::uint16_t> padded_;  // kept between runs
    std::vector<std::uint32_t> heights_, peakOf_, pixels_;
    PublishedArray<std::int32_t> coordinates_;
};

namespace {
constexpr const char* kInputs =
    "min_distance,int,0;1000,Minimum Distance,Options,Points closer than this are merged\n"
    "marker_size,int,1;50,Marker Size,Display,The size of the dot drawn at each point\n";
constexpr const char* kOutputs =
    "ULTIMATE_POINT_COUNT,int,,Point Count,Results,The number of points found\n"
    "ULTIMATE_POINTS,int_array,,Points,Coordinates,The points as x and y pairs\n";
}  // namespace

extern const ModuleDefinition UltimatePointsCoreDefinition = {
    "UltimatePointsCore", "Morphology",
    "Reduces each white region to its ultimate eroded points, the centers left by repeated erosion.",
    "UltimatePoints.php", kInputs, kOutputs, &createModule<UltimatePointsCore>};

}  // namespace oc::modules
