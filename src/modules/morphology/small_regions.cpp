/*
 * Removes small connected regions of object or background pixels from an RGB image. RegionLabeller
 * copies the image into a 0/1 key map with a zero frame, labels it with the blob labeller, and
 * flattens the label table so that root() answers in one lookup. SmallRegions then runs
 * countPixels, pickRegions, gatherShorelines when needed, and fillPicked, in that order. Each step
 * reads the tables the one before it left. The per-label vectors are sized by this run's label
 * count and kept between runs.
 */
#include "modules/morphology/small_regions.h"

#include <algorithm>
#include <cstring>

#include "modules/morphology/object_pixels.h"

namespace oc::morphology {

std::uint32_t RegionLabeller::label(const unsigned char* image, int width, int height, RegionPixels pixels,
                                    bool fourConnected) {
    // The one-pixel frame on each side makes every padded row two longer; for example, a 4 x 3
    // image gives stride 6 and 6 * 5 = 30 positions.
    stride_ = width + 2;
    const std::size_t padded = static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height + 2);
    // The maps only grow, so a smaller image reuses the larger buffers.
    if (keys_.size() < padded) {
        keys_.resize(padded);
        labels_.resize(padded);
    }
    const bool objects = pixels == RegionPixels::kObjects;
    // The top and bottom frame rows are zeroed here and the side frame columns row by row below,
    // so no region pixel touches the map's edge.
    std::fill(keys_.begin(), keys_.begin() + stride_, 0);
    std::fill(keys_.begin() + static_cast<std::ptrdiff_t>(padded) - stride_, keys_.begin() + static_cast<std::ptrdiff_t>(padded), 0);
    for (int y = 0; y < height; ++y) {
        unsigned char* row = keys_.data() + at(0, y);
        const unsigned char* pixel = image + static_cast<std::size_t>(y) * width * 3;
        row[-1] = row[width] = 0;
        // Key 1 marks a pixel of the wanted kind: object pixels for kObjects, every other pixel
        // for kBackground.
        for (int x = 0; x < width; ++x, pixel += 3) row[x] = isObject(pixel) == objects ? 1 : 0;
    }
    // A new label starts a run that meets no labelled run above, so a row of the image hands out at
    // most (width + 1) / 2 of them.
    const auto limit = static_cast<std::uint32_t>(static_cast<std::size_t>(height) * ((width + 1) / 2) + 2);
    const blob::LabelRules rules{0, limit, true, false, fourConnected};
    const std::uint32_t next = blob::scanLabels(keys_.data(), labels_.data(), stride_, height + 2, rules, table_);
    // Parents are smaller than their children: one increasing walk leaves every label's root.
    std::uint32_t* parent = table_.parent.data();
    for (std::uint32_t l = 1; l < next; ++l) parent[l] = parent[parent[l]];
    return next;
}

void SmallRegions::countPixels(int width, int height, std::uint32_t next) {
    // Counts start at zero for every label of this run, label 0 included.
    pixels_.assign(next, 0);
    const std::uint32_t* labels = labeller_.labels();
    for (int y = 0; y < height; ++y) {
        const std::size_t start = labeller_.at(0, y), end = start + static_cast<std::size_t>(width);
        // Each call skips a stretch of unlabelled positions at once; each labelled pixel then adds
        // one to its own label, not yet to its root.
        std::size_t i = blob::endOfRun(labels, start, end, std::uint32_t{0});
        while (i < end) {
            for (; i < end && labels[i] != 0; ++i) ++pixels_[labels[i]];
            i = blob::endOfRun(labels, i, end, std::uint32_t{0});
        }
    }
    // The table is flat after label(), so each non-root label adds straight into its root, and
    // roots never add elsewhere; one pass therefore totals every region.
    for (std::uint32_t l = 1; l < next; ++l) {
        const std::uint32_t root = labeller_.root(l);
        if (root != l) pixels_[root] += pixels_[l];
    }
}

void SmallRegions::pickRegions(int width, int height, std::uint32_t next, const SmallRegionRule& rule) {
    picked_.assign(next, 0);
    for (std::uint32_t l = 1; l < next; ++l) {
        // Only roots decide; for example, limit 10 picks a root totalling 9 pixels but not one
        // totalling 10.
        if (labeller_.root(l) == l) picked_[l] = rule.sizeLimit == 0 || pixels_[l] < rule.sizeLimit;
    }
    // This unpicks every region with a pixel in the first or last image row or column, whatever
    // its size.
    if (!rule.checkBorder) {
        const std::uint32_t* labels = labeller_.labels();
        const auto exclude = [&](int x, int y) { picked_[labeller_.root(labels[labeller_.at(x, y)])] = 0; };
        for (int x = 0; x < width; ++x) {
            exclude(x, 0);
            exclude(x, height - 1);
        }
        for (int y = 0; y < height; ++y) {
            exclude(0, y);
            exclude(width - 1, y);
        }
    }
    // Copying the root's choice to every label lets later passes test picked_[label] directly;
    // picked_[0] is only ever set to 0, so non-region pixels are never filled.
    for (std::uint32_t l = 1; l < next; ++l) picked_[l] = picked_[labeller_.root(l)];
}

void SmallRegions::gatherShorelines(const unsigned char* image, int width, int height, std::uint32_t next) {
    shorelines_.assign(next, Shoreline{});
    const std::uint32_t* labels = labeller_.labels();
    const unsigned char* keys = labeller_.keys();
    const std::ptrdiff_t stride = labeller_.stride();
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = labeller_.at(x, y);
            // Unpicked regions and non-region pixels (label 0) gather nothing.
            if (!picked_[labels[i]]) continue;
            Shoreline& shore = shorelines_[labeller_.root(labels[i])];
            const unsigned char* pixel = image + static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x) * 3;
            // The padded frame is no region pixel but lies outside the image: sides there are skipped.
            const auto add = [&](bool inside, std::ptrdiff_t step, std::ptrdiff_t byteStep) {
                // A neighbour counts only when it is inside the image and is not a region pixel;
                // for example, a lone interior region pixel adds all four neighbours, which gives
                // pixels = 4.
                if (!inside || keys[static_cast<std::ptrdiff_t>(i) + step] != 0) return;
                for (int b = 0; b < 3; ++b) shore.sum[b] += pixel[byteStep + b];
                ++shore.pixels;
            };
            add(x > 0, -1, -3);
            add(x < width - 1, 1, 3);
            add(y > 0, -stride, -static_cast<std::ptrdiff_t>(row));
            add(y < height - 1, stride, static_cast<std::ptrdiff_t>(row));
        }
    }
}

void SmallRegions::fillPicked(unsigned char* image, int width, int height, RegionFill fill) const {
    const std::uint32_t* labels = labeller_.labels();
    const unsigned char value = fill == RegionFill::kWhite ? 255 : 0;
    for (int y = 0; y < height; ++y) {
        const std::size_t start = labeller_.at(0, y);
        unsigned char* row = image + static_cast<std::size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t label = labels[start + static_cast<std::size_t>(x)];
            if (!picked_[label]) continue;
            unsigned char* pixel = row + static_cast<std::size_t>(x) * 3;
            if (fill != RegionFill::kShorelineAverage) {
                std::memset(pixel, value, 3);
                continue;
            }
            const Shoreline& shore = shorelines_[labeller_.root(label)];
            if (shore.pixels == 0) continue;
            // Integer division per byte: sums 10, 20, 30 over 4 shore pixels give 2, 5, 7.
            for (int b = 0; b < 3; ++b) pixel[b] = static_cast<unsigned char>(shore.sum[b] / shore.pixels);
        }
    }
}

void SmallRegions::removeSmallRegions(unsigned char* image, int width, int height, const SmallRegionRule& rule,
                                      RegionFill fill) {
    // Images this thin are returned unchanged without being labelled.
    if (width <= 2 || height <= 2) return;
    const std::uint32_t next = labeller_.label(image, width, height, rule.pixels, rule.fourConnected);
    countPixels(width, height, next);
    pickRegions(width, height, next, rule);
    // Shorelines are read from the image before fillPicked changes it, so filled pixels never feed
    // another region's average.
    if (fill == RegionFill::kShorelineAverage) gatherShorelines(image, width, height, next);
    fillPicked(image, width, height, fill);
}

}  // namespace oc::morphology
