// Segment_Colors: splits the image into regions of similar color and paints each region with its mean color.
//
// Every pixel (byte 2 red, byte 1 green, byte 0 blue) is measured in the chosen space as three
// components scaled to 0 ... 255: RGB the bytes; HSV hue x 255 / 360, saturation x 255, value x 255
// (hue differences taken the short way round the circle); Lab L x 255 / 100, a + 128, b + 128
// (clamped), all truncated. Two 4-neighbours belong to one region when no component differs by
// more than "tolerance". Then one raster pass over the same neighbour pairs (each pixel with its
// left, then its upper neighbour) joins a pair whenever the region on either side has fewer than
// "min_size" pixels, so small regions are absorbed by a neighbour. Results: Mean Color paints each
// region with the truncated mean of its input bytes; Random Color with a distinct colour per
// region (the blob palette, in the order of the regions' first pixels); Outlines whitens every
// pixel whose right or lower neighbour lies in another region and keeps the others. SEGMENT_COUNT
// gets the number of regions. List values outside their options leave the image and the variable
// unchanged.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

#include "core/module_definition.h"
#include "modules/blob/labeling.h"
#include "modules/color/color_models.h"
#include "modules/definitions.h"
#include "vars/value_text.h"
#include "vars/variable_store.h"

namespace oc::modules {

namespace {

enum Space { kRgb = 0, kHsv = 1, kLab = 2 };
enum Result { kMeanColor = 0, kRandomColor = 1, kOutlines = 2 };

using Components = std::array<unsigned char, 3>;

unsigned char scaled(double v) { return static_cast<unsigned char>(std::clamp(v, 0.0, 255.0)); }

Components componentsOf(const unsigned char* p, int space) {
    const int r = p[2], g = p[1], b = p[0];
    if (space == kHsv) {
        const color::Hsv hsv = color::hsvOf(r, g, b);
        return {scaled(hsv.hue * 255 / 360), scaled(hsv.saturation * 255), scaled(hsv.value * 255)};
    }
    if (space == kLab) {
        const color::Lab lab = color::labFromRgb(r, g, b);
        return {scaled(lab.l * 255 / 100), scaled(lab.a + 128), scaled(lab.b + 128)};
    }
    return {p[0], p[1], p[2]};
}

bool similar(const Components& a, const Components& b, int space, int tolerance) {
    for (int k = 0; k < 3; ++k) {
        int d = std::abs(a[k] - b[k]);
        if (space == kHsv && k == 0) d = std::min(d, 255 - d);
        if (d > tolerance) return false;
    }
    return true;
}

// Disjoint sets of pixels with their sizes.
class Regions {
public:
    explicit Regions(std::size_t count) : parent_(count), size_(count, 1) {
        std::iota(parent_.begin(), parent_.end(), std::uint32_t{0});
    }
    std::uint32_t root(std::uint32_t i) {
        while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
        return i;
    }
    std::uint32_t size(std::uint32_t i) { return size_[root(i)]; }
    void join(std::uint32_t a, std::uint32_t b) {
        a = root(a);
        b = root(b);
        if (a == b) return;
        if (a > b) std::swap(a, b);  // the smaller index stays the root
        parent_[b] = a;
        size_[a] += size_[b];
    }

private:
    std::vector<std::uint32_t> parent_, size_;
};

// Calls visit(pixel, neighbour) for every pixel with its left, then its upper neighbour.
template <class Visit>
void forEachNeighbourPair(int width, int height, Visit visit) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t i = static_cast<std::uint32_t>(y) * static_cast<std::uint32_t>(width) + static_cast<std::uint32_t>(x);
            if (x > 0) visit(i, i - 1);
            if (y > 0) visit(i, i - static_cast<std::uint32_t>(width));
        }
    }
}

}  // namespace

class SegmentColorsCore final : public virtual ModuleCore {
public:
    SegmentColorsCore() {
        declareText("tolerance", tolerance_, "20");
        declareText("min_size", minSize_, "20");
        declareInt("color_space", colorSpace_, kRgb);
        declareInt("result_type", resultType_, kMeanColor);
    }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        if (width < 1 || height < 1 || colorSpace_ < kRgb || colorSpace_ > kLab || resultType_ < kMeanColor ||
            resultType_ > kOutlines) {
            return 1;
        }
        const int tolerance = std::clamp(resolveInteger(tolerance_.c_str()), 0, 255);
        const auto minSize = static_cast<std::uint32_t>(std::clamp(resolveInteger(minSize_.c_str()), 1, 100000));
        const std::size_t count = static_cast<std::size_t>(width) * height;
        std::vector<Components> components(count);
        for (std::size_t i = 0; i < count; ++i) components[i] = componentsOf(image + 3 * i, colorSpace_);
        Regions regions(count);
        forEachNeighbourPair(width, height, [&](std::uint32_t a, std::uint32_t b) {
            if (similar(components[a], components[b], colorSpace_, tolerance)) regions.join(a, b);
        });
        forEachNeighbourPair(width, height, [&](std::uint32_t a, std::uint32_t b) {
            if (regions.size(a) < minSize || regions.size(b) < minSize) regions.join(a, b);
        });
        std::vector<std::uint32_t> rootOf(count);
        std::uint32_t regionCount = 0;
        for (std::size_t i = 0; i < count; ++i) {
            rootOf[i] = regions.root(static_cast<std::uint32_t>(i));
            regionCount += rootOf[i] == i;
        }
        if (resultType_ == kOutlines) {
            drawOutlines(image, rootOf, width, height);
        } else {
            paintRegions(image, rootOf, resultType_ == kRandomColor);
        }
        publishInt("SEGMENT_COUNT", static_cast<std::int32_t>(regionCount));
        return 1;
    }

private:
    static void drawOutlines(unsigned char* image, const std::vector<std::uint32_t>& rootOf, int width, int height) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * width + x;
                const bool edge = (x + 1 < width && rootOf[i + 1] != rootOf[i]) ||
                                  (y + 1 < height && rootOf[i + width] != rootOf[i]);
                if (edge) std::memset(image + 3 * i, 255, 3);
            }
        }
    }

    // Each region in its mean colour, or in the palette colour of its number (regions numbered in
    // the order of their first pixels).
    static void paintRegions(unsigned char* image, const std::vector<std::uint32_t>& rootOf, bool randomColors) {
        const std::size_t count = rootOf.size();
        std::vector<std::array<std::uint64_t, 4>> sums(count, {0, 0, 0, 0});
        std::vector<std::uint32_t> number(count, 0);
        std::uint32_t regions = 0;
        for (std::size_t i = 0; i < count; ++i) {
            auto& sum = sums[rootOf[i]];
            if (sum[3] == 0) number[rootOf[i]] = regions++;
            for (int k = 0; k < 3; ++k) sum[k] += image[3 * i + k];
            ++sum[3];
        }
        std::vector<unsigned char> palette(static_cast<std::size_t>(regions) * 3);
        if (randomColors) blob::buildLabelPalette(palette.data(), palette.size());
        for (std::size_t i = 0; i < count; ++i) {
            const auto& sum = sums[rootOf[i]];
            for (int k = 0; k < 3; ++k) {
                image[3 * i + k] = randomColors ? palette[3 * number[rootOf[i]] + k] : static_cast<unsigned char>(sum[k] / sum[3]);
            }
        }
    }

    std::string tolerance_, minSize_;
    int colorSpace_ = kRgb;
    int resultType_ = kMeanColor;
};

namespace {
constexpr const char* kInputs =
    "tolerance,int,0;255,Tolerance,Options,The largest color difference within one region\n"
    "min_size,int,1;100000,Minimum Size,Options,Regions smaller than this number of pixels are merged into a neighbor\n"
    "color_space,list,0:RGB;1:HSV;2:Lab,Color Space,Options,The color space in which differences are measured\n"
    "result_type,list,0:Mean Color;1:Random Color;2:Outlines,Result Type,Results,How the regions are shown\n";
constexpr const char* kOutputs =
    "SEGMENT_COUNT,int,,Region Count,Results,The number of regions found\n";
}  // namespace

extern const ModuleDefinition SegmentColorsCoreDefinition = {
    "SegmentColorsCore", "Colors",
    "Splits the image into regions of similar color and paints each region with its mean color.",
    "Segment_Colors.php", kInputs, kOutputs, &createModule<SegmentColorsCore>};

}  // namespace oc::modules
