// DistanceMap: replaces each white pixel by its distance to the nearest black pixel.
//
// Object pixels (any byte non-zero) get their distance to the nearest black pixel inside the image
// ("metric": chessboard and city block by the chamfer transform of the morphology modules, exact
// Euclidean by lower envelopes of parabolas along columns and then rows). Each object pixel
// becomes grey: the distance x "scale" rounded, or with "normalize" the distance x 255 / the
// largest distance; at most 255. Black pixels stay black. MAX_DISTANCE is the largest distance; an
// image without black pixels turns white and publishes 0. Another metric leaves the image
// unchanged.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/morphology/chamfer.h"
#include "modules/morphology/object_pixels.h"
#include "vars/variable_store.h"

namespace oc::modules {

class DistanceMapCore final : public virtual ModuleCore {
public:
    DistanceMapCore() {
        declareInt("metric", metric_, kChessboard);
        declareFloat("scale", scale_, 1.0f);
        declareBool("normalize", normalize_, false);
    }

    int process(unsigned char* image, void* wide, unsigned char*, int width, int height, int) override {
        if (metric_ < kChessboard || metric_ > kEuclidean || width < 1 || height < 1) return 1;
        const std::size_t pixels = static_cast<std::size_t>(width) * height;
        auto* distances = static_cast<float*>(wide);  // kNone where no black pixel exists
        if (metric_ == kEuclidean) {
            euclideanDistances(image, width, height, distances);
        } else {
            chamferDistances(image, width, height, distances);
        }
        float largest = 0.0f;
        for (std::size_t i = 0; i < pixels; ++i) {
            if (distances[i] != kNone) largest = std::max(largest, distances[i]);
        }
        for (std::size_t i = 0; i < pixels; ++i) {
            if (morphology::isObject(image + 3 * i)) std::memset(image + 3 * i, grey(distances[i], largest), 3);
        }
        publishFloat("MAX_DISTANCE", largest);
        return 1;
    }

private:
    static constexpr int kChessboard = 0, kCityBlock = 1, kEuclidean = 2;
    static constexpr float kNone = std::numeric_limits<float>::infinity();

    int grey(float distance, float largest) const {
        if (distance == kNone) return 255;
        const float value = normalize_ ? (largest > 0.0f ? distance * 255.0f / largest : 0.0f) : distance * scale_;
        return static_cast<int>(std::lround(std::clamp(value, 0.0f, 255.0f)));
    }

    // The map is padded by a frame of far-away pixels, so that every image pixel is measured and
    // the outside of the image counts as no black pixel.
    void chamferDistances(const unsigned char* image, int width, int height, float* distances) {
        const int paddedWidth = width + 2, paddedHeight = height + 2;
        paddedMap_.assign(static_cast<std::size_t>(paddedWidth) * paddedHeight, morphology::kFarAway);
        std::uint16_t* map = paddedMap_.data();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (!morphology::isObject(image + 3 * (static_cast<std::size_t>(y) * width + x)))
                    map[static_cast<std::size_t>(y + 1) * paddedWidth + x + 1] = 0;
            }
        }
        const int shape = metric_ == kChessboard ? morphology::kSquareShape : 1;
        morphology::chamferDistance(map, paddedWidth, paddedHeight, morphology::kKernelShapes[shape]);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint16_t d = map[static_cast<std::size_t>(y + 1) * paddedWidth + x + 1];
                distances[static_cast<std::size_t>(y) * width + x] = d == morphology::kFarAway ? kNone : static_cast<float>(d);
            }
        }
    }

    // Squared distances along columns, then along rows, then their roots.
    void euclideanDistances(const unsigned char* image, int width, int height, float* distances) {
        const std::size_t pixels = static_cast<std::size_t>(width) * height;
        for (std::size_t i = 0; i < pixels; ++i) distances[i] = morphology::isObject(image + 3 * i) ? kNone : 0.0f;
        line_.resize(static_cast<std::size_t>(std::max(width, height)));
        for (int x = 0; x < width; ++x) lowerEnvelope(distances + x, width, height);
        for (int y = 0; y < height; ++y) lowerEnvelope(distances + static_cast<std::size_t>(y) * width, 1, width);
        for (std::size_t i = 0; i < pixels; ++i) {
            if (distances[i] != kNone) distances[i] = std::sqrt(distances[i]);
        }
    }

    // values[q] = min over p of (q - p)^2 + values[p], for the `count` values `stride` apart:
    // the lower envelope of the parabolas rooted at the finite values.
    void lowerEnvelope(float* values, std::size_t stride, int count) {
        for (int q = 0; q < count; ++q) line_[q] = values[q * stride];
        roots_.clear();
        bounds_.clear();
        for (int q = 0; q < count; ++q) {
            if (line_[q] == kNone) continue;
            double start = -std::numeric_limits<double>::infinity();
            while (!roots_.empty()) {
                const int p = roots_.back();
                start = ((line_[q] + double(q) * q) - (line_[p] + double(p) * p)) / (2.0 * q - 2.0 * p);
                if (start > bounds_.back()) break;
                roots_.pop_back();
                bounds_.pop_back();
                start = -std::numeric_limits<double>::infinity();
            }
            roots_.push_back(q);
            bounds_.push_back(roots_.size() == 1 ? -std::numeric_limits<double>::infinity() : start);
        }
        std::size_t k = 0;
        for (int q = 0; q < count; ++q) {
            if (roots_.empty()) break;
            while (k + 1 < roots_.size() && bounds_[k + 1] < q) ++k;
            const int p = roots_[k];
            values[q * stride] = static_cast<float>(double(q - p) * (q - p) + line_[p]);
        }
    }

    int metric_ = kChessboard;
    float scale_ = 1.0f;
    bool normalize_ = false;
    std::vector<std::uint16_t> paddedMap_;  // kept between runs
    std::vector<float> line_;
    std::vector<int> roots_;       // the roots of the parabolas on the envelope
    std::vector<double> bounds_;   // where each starts to be the lowest
};

namespace {
constexpr const char* kInputs =
    "metric,list,0:Chessboard;1:City Block;2:Euclidean,Metric,Options,How distance is measured\n"
    "scale,float,0.0;255.0,Scale,Options,The factor applied to distances before they are shown as intensities\n"
    "normalize,bool,0:No;1:Yes,Normalize,Options,Whether the largest distance is stretched to white\n";
constexpr const char* kOutputs =
    "MAX_DISTANCE,float,,Maximum Distance,Results,The largest distance found in the image\n";
}  // namespace

extern const ModuleDefinition DistanceMapCoreDefinition = {
    "DistanceMapCore", "Morphology",
    "Replaces each white pixel by its distance to the nearest black pixel.",
    "DistanceMap.php", kInputs, kOutputs, &createModule<DistanceMapCore>};

}  // namespace oc::modules
