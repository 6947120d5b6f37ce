// Heights over the object pixels of an image and their peaks, shared by UltimatePoints and
// Watershed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace oc::morphology {

// The distance of each object pixel (any byte non-zero) to the nearest black pixel or to the
// outside of the image, in units of the 5 - 7 - 11 disc metric (5 per pixel step); 0 for black
// pixels. The edge counts as background, so objects cut by it still get central peaks.
void objectDistances(const unsigned char* image, int width, int height, std::vector<std::uint16_t>& padded,
                     std::vector<std::uint32_t>& heights);

// The units of objectDistances per pixel.
inline constexpr std::uint32_t kDistanceUnitsPerPixel = 5;

// A peak: an 8-connected plateau of pixels of one height above 0 that has no higher 8-neighbour.
// Its pixels are `count` entries of the pixel list from `first` on.
struct Peak {
    std::uint32_t height;
    std::size_t first, count;
};

// Finds the peaks of `heights` (one per pixel, row after row) in raster order of their first
// pixel. `peakOf` gets the peak number + 1 of each peak pixel and 0 elsewhere; `pixels` the
// pixel indices of each peak in turn.
std::vector<Peak> findPeaks(const std::uint32_t* heights, int width, int height, std::vector<std::uint32_t>& peakOf,
                            std::vector<std::uint32_t>& pixels);

// Calls visit(index) for each of the up to 8 neighbours of pixel (x, y) inside the image.
template <class Visit>
void forEachNeighbour(int x, int y, int width, int height, Visit visit) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int u = x + dx, v = y + dy;
            if ((dx == 0 && dy == 0) || u < 0 || v < 0 || u >= width || v >= height) continue;
            visit(static_cast<std::uint32_t>(v * width + u));
        }
    }
}

}  // namespace oc::morphology
