// Watershed: separates touching objects by flooding from their centers and drawing lines where the floods meet.
//
// The flooded surface covers the object pixels (any byte non-zero) only: their distance to the
// nearest black pixel or to the outside of the image ("surface" 0, the 5 - 7 - 11 disc metric),
// or their intensity, the sum of the three bytes (1). Each peak (a plateau of one height with no
// higher 8-neighbour) starts a region; the regions then grow downhill, the highest waiting pixel
// first (the earliest queued on ties), each pixel joining the region of its labelled
// 8-neighbours. A pixel whose labelled neighbours belong to two regions lies on a watershed line,
// unless the lower of the two peaks rises less than "min_depth" above that pixel (in pixels for
// the distance map, grey levels for the intensity): then the two regions merge. Lines are thus
// one pixel wide and no two regions touch, even diagonally. Object pixels that no flood reaches
// are treated as line pixels.
//
// "result_type": 0 the image with its line pixels blackened, 1 the line pixels white on black,
// 2 every region in its own colour with black lines. WATERSHED_COUNT is the number of regions.
// A surface or result type outside its list leaves the image unchanged.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <queue>
#include <vector>

#include "core/module_definition.h"
#include "modules/blob/labeling.h"
#include "modules/definitions.h"
#include "modules/morphology/object_pixels.h"
#include "modules/morphology/peaks.h"
#include "vars/variable_store.h"

namespace oc::modules {

class WaterShedCore final : public virtual ModuleCore {
public:
    WaterShedCore() {
        declareInt("surface", surface_, kDistanceMap);
        declareInt("min_depth", minDepth_, 1);
        declareInt("result_type", resultType_, kSeparatedObjects);
    }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        if (surface_ < kDistanceMap || surface_ > kIntensity || resultType_ < kSeparatedObjects ||
            resultType_ > kColoredRegions || width < 1 || height < 1) {
            return 1;
        }
        measureHeights(image, width, height);
        const std::vector<morphology::Peak> peaks = morphology::findPeaks(heights_.data(), width, height, labels_, pixels_);
        peakHeight_.assign(1, 0);
        parent_.assign(1, 0);
        for (std::uint32_t p = 0; p < peaks.size(); ++p) {
            peakHeight_.push_back(peaks[p].height);
            parent_.push_back(p + 1);
        }
        flood(width, height);
        const std::uint32_t regions = numberRegions();
        draw(image, static_cast<std::size_t>(width) * height);
        publishInt("WATERSHED_COUNT", static_cast<std::int32_t>(regions));
        return 1;
    }

private:
    static constexpr int kDistanceMap = 0, kIntensity = 1;
    static constexpr int kSeparatedObjects = 0, kLinesOnly = 1, kColoredRegions = 2;
    static constexpr std::uint32_t kLine = UINT32_MAX;

    struct Waiting {
        std::uint32_t height;
        std::uint64_t order;
        std::uint32_t pixel;
        // The queue pops its largest entry: the highest, then the earliest queued.
        bool operator<(const Waiting& other) const {
            return height != other.height ? height < other.height : order > other.order;
        }
    };

    void measureHeights(const unsigned char* image, int width, int height) {
        if (surface_ == kDistanceMap) {
            morphology::objectDistances(image, width, height, padded_, heights_);
            depthLimit_ = static_cast<std::uint32_t>(std::clamp(minDepth_, 0, 255)) * morphology::kDistanceUnitsPerPixel;
            return;
        }
        heights_.resize(static_cast<std::size_t>(width) * height);
        for (std::size_t i = 0; i < heights_.size(); ++i) heights_[i] = image[3 * i] + image[3 * i + 1] + image[3 * i + 2];
        depthLimit_ = static_cast<std::uint32_t>(std::clamp(minDepth_, 0, 255)) * 3;
    }

    std::uint32_t root(std::uint32_t region) const {
        while (parent_[region] != region) region = parent_[region];
        return region;
    }

    // Merges two regions whose lower peak rises less than the depth limit above `level` (a flood
    // can climb above its own peak: that is a rise of 0); the
    // region of the higher peak (the earlier on ties) stays the root.
    void mergeShallow(std::uint32_t a, std::uint32_t b, std::uint32_t level) {
        a = root(a);
        b = root(b);
        const std::uint32_t lower = std::min(peakHeight_[a], peakHeight_[b]);
        if (a == b || (lower > level ? lower - level : 0) >= depthLimit_) return;
        const bool aWins = peakHeight_[a] > peakHeight_[b] || (peakHeight_[a] == peakHeight_[b] && a < b);
        parent_[aWins ? b : a] = aWins ? a : b;
    }

    // The label a waiting pixel takes from its labelled neighbours: their region, or kLine when
    // two regions remain after merging shallow ones.
    std::uint32_t settle(std::uint32_t pixel, int width, int height) {
        std::vector<std::uint32_t>& met = met_;
        met.clear();
        morphology::forEachNeighbour(static_cast<int>(pixel % width), static_cast<int>(pixel / width), width, height,
                                     [&](std::uint32_t n) {
                                         if (labels_[n] != 0 && labels_[n] != kLine) met.push_back(labels_[n]);
                                     });
        for (std::size_t i = 0; i < met.size(); ++i) {
            for (std::size_t j = i + 1; j < met.size(); ++j) mergeShallow(met[i], met[j], heights_[pixel]);
        }
        const std::uint32_t first = root(met.front());
        const bool split = std::any_of(met.begin(), met.end(), [&](std::uint32_t r) { return root(r) != first; });
        return split ? kLine : first;
    }

    void flood(int width, int height) {
        std::priority_queue<Waiting> queue;
        std::uint64_t order = 0;
        queued_.assign(heights_.size(), 0);
        auto enqueueNeighbours = [&](std::uint32_t pixel) {
            morphology::forEachNeighbour(static_cast<int>(pixel % width), static_cast<int>(pixel / width), width, height,
                                         [&](std::uint32_t n) {
                                             if (heights_[n] == 0 || labels_[n] != 0 || queued_[n] != 0) return;
                                             queued_[n] = 1;
                                             queue.push({heights_[n], order++, n});
                                         });
        };
        for (std::uint32_t pixel : pixels_) enqueueNeighbours(pixel);
        while (!queue.empty()) {
            const std::uint32_t pixel = queue.top().pixel;
            queue.pop();
            labels_[pixel] = settle(pixel, width, height);
            if (labels_[pixel] != kLine) enqueueNeighbours(pixel);
        }
        for (std::size_t i = 0; i < heights_.size(); ++i) {
            if (heights_[i] != 0 && labels_[i] == 0) labels_[i] = kLine;
        }
    }

    // Replaces every region label by its root's number 1 ... n in raster order; returns n.
    std::uint32_t numberRegions() {
        std::vector<std::uint32_t> number(parent_.size(), 0);
        std::uint32_t count = 0;
        for (std::uint32_t& label : labels_) {
            if (label == 0 || label == kLine) continue;
            const std::uint32_t r = root(label);
            if (number[r] == 0) number[r] = ++count;
            label = number[r];
        }
        return count;
    }

    void draw(unsigned char* image, std::size_t pixels) {
        if (resultType_ == kColoredRegions) {
            palette_.resize(3 * 255);
            blob::buildLabelPalette(palette_.data(), palette_.size());
        }
        for (std::size_t i = 0; i < pixels; ++i) {
            unsigned char* pixel = image + 3 * i;
            const std::uint32_t label = labels_[i];
            if (resultType_ == kSeparatedObjects) {
                if (label == kLine) std::memset(pixel, 0, 3);
            } else if (resultType_ == kLinesOnly) {
                std::memset(pixel, label == kLine ? 255 : 0, 3);
            } else if (label == 0 || label == kLine) {
                std::memset(pixel, 0, 3);
            } else {
                std::memcpy(pixel, palette_.data() + 3 * ((label - 1) % 255), 3);
            }
        }
    }

    int surface_ = kDistanceMap, minDepth_ = 1, resultType_ = kSeparatedObjects;
    std::uint32_t depthLimit_ = 0;
    std::vector<std::uint16_t> padded_;  // kept between runs
    std::vector<std::uint32_t> heights_, labels_, pixels_, peakHeight_, parent_, met_;
    std::vector<unsigned char> queued_, palette_;
};

namespace {
constexpr const char* kInputs =
    "surface,list,0:Distance Map;1:Intensity,Flood Surface,Options,The surface that is flooded\n"
    "min_depth,int,0;255,Minimum Depth,Options,The smallest peak height that starts its own region\n"
    "result_type,list,0:Separated Objects;1:Lines Only;2:Colored Regions,Result Type,Results,How the regions are shown\n";
constexpr const char* kOutputs =
    "WATERSHED_COUNT,int,,Region Count,Results,The number of regions found\n";
}  // namespace

extern const ModuleDefinition WaterShedCoreDefinition = {
    "WaterShedCore", "Morphology",
    "Separates touching objects by flooding from their centers and drawing lines where the floods meet.",
    "Watershed.php", kInputs, kOutputs, &createModule<WaterShedCore>};

}  // namespace oc::modules
