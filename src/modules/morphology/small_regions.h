// The connected regions of an image's object or background pixels, and the removal of small
// regions that Clean (object regions, blackened) and Fill (background regions, filled) share.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "modules/blob/labeling.h"

namespace oc::morphology {

// Which pixels make up the regions.
enum class RegionPixels { kObjects, kBackground };

// Labels the regions of a colour image with the blob labeller. The labeller leaves the outer
// frame of what it scans unlabelled, so it scans a map of the image padded with a one-pixel frame
// of non-region pixels: every image pixel gets a label. The padded map and its labels are the
// labeller's own (grown when a larger image arrives, kept between runs), because the padding does
// not fit the work buffers of the smallest images.
class RegionLabeller {
public:
    // Labels the chosen pixels, four- or eight-connected; returns the next free label (labels
    // 1 ... next - 1 were handed out). Needs width and height of at least 1.
    std::uint32_t label(const unsigned char* image, int width, int height, RegionPixels pixels, bool fourConnected);

    int stride() const { return stride_; }  // width + 2
    // The index in the padded maps of image pixel (x, y).
    std::size_t at(int x, int y) const {
        return static_cast<std::size_t>(y + 1) * static_cast<std::size_t>(stride_) + static_cast<std::size_t>(x) + 1;
    }
    // 1 for a region pixel, 0 otherwise (the frame is 0).
    const unsigned char* keys() const { return keys_.data(); }
    // The label of each padded position (0: none); equivalent labels are told apart by root().
    const std::uint32_t* labels() const { return labels_.data(); }
    // The region (the smallest equivalent label) a label belongs to.
    std::uint32_t root(std::uint32_t label) const { return table_.parent[label]; }

private:
    int stride_ = 0;
    std::vector<unsigned char> keys_;
    std::vector<std::uint32_t> labels_;
    blob::LabelTable table_;
};

// Which regions removeSmallRegions fills, and with what.
struct SmallRegionRule {
    RegionPixels pixels = RegionPixels::kObjects;
    std::int64_t sizeLimit = 0;  // regions with fewer pixels are filled; 0 fills every region
    bool checkBorder = false;    // regions touching the first or last row or column are filled too
    bool fourConnected = false;
};

enum class RegionFill {
    kBlack,
    kWhite,
    // The region's shoreline colour: the average, per byte with integer division, of the non-region
    // pixels met through the four sides of its pixels, each counted once for every region pixel it
    // touches. A region without any (the whole image) is left as it is.
    kShorelineAverage,
};

// removeSmallRegions with its per-region tables, kept between runs.
class SmallRegions {
public:
    // Fills every region of the rule's pixels that is not excluded (touching the image border,
    // unless `checkBorder`) and has fewer pixels than the limit (any number for limit 0). Images of
    // width or height 2 or less are left unchanged.
    void removeSmallRegions(unsigned char* image, int width, int height, const SmallRegionRule& rule, RegionFill fill);

private:
    struct Shoreline {
        std::int64_t sum[3] = {};
        std::int64_t pixels = 0;
    };

    void countPixels(int width, int height, std::uint32_t next);
    void pickRegions(int width, int height, std::uint32_t next, const SmallRegionRule& rule);
    void gatherShorelines(const unsigned char* image, int width, int height, std::uint32_t next);
    void fillPicked(unsigned char* image, int width, int height, RegionFill fill) const;

    RegionLabeller labeller_;
    std::vector<std::uint32_t> pixels_;     // per label, then summed into the region's root
    std::vector<unsigned char> picked_;     // per label: its region is filled
    std::vector<Shoreline> shorelines_;     // per region root
};

}  // namespace oc::morphology
