/*
 * Turns an image into chamfer distance heights and finds its peaks by flooding plateaus.
 * objectDistances pads the object map with a background frame, runs the disc chamfer over it and
 * copies the interior into `heights`. findPeaks scans the heights in raster order and floods each
 * unvisited plateau, using `pixels` as its queue; a plateau with no higher neighbour is kept as a
 * peak, any other is dropped. During the scan `peakOf` holds kSeen for visited pixels of
 * non-peaks, which are reset to 0 at the end.
 */
#include "modules/morphology/peaks.h"

#include "modules/morphology/chamfer.h"
#include "modules/morphology/object_pixels.h"

namespace oc::morphology {

void objectDistances(const unsigned char* image, int width, int height, std::vector<std::uint16_t>& padded,
                     std::vector<std::uint32_t>& heights) {
    const int paddedWidth = width + 2, paddedHeight = height + 2;
    // The zero frame makes the image edge act as background, so distances fall towards the edge
    // too.
    padded.assign(static_cast<std::size_t>(paddedWidth) * paddedHeight, 0);  // the frame stays 0
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Object pixels start at kFarAway for chamferDistance to lower; background stays 0.
            if (isObject(image + 3 * (static_cast<std::size_t>(y) * width + x)))
                padded[static_cast<std::size_t>(y + 1) * paddedWidth + x + 1] = kFarAway;
        }
    }
    chamferDistance(padded.data(), paddedWidth, paddedHeight, kKernelShapes[kDiscShape]);
    heights.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            heights[static_cast<std::size_t>(y) * width + x] = padded[static_cast<std::size_t>(y + 1) * paddedWidth + x + 1];
    }
}

namespace {

constexpr std::uint32_t kSeen = UINT32_MAX;  // visited, not on a peak

// Gathers the plateau of `start` into `pixels` (marking it seen); returns whether it is a peak.
bool gatherPlateau(const std::uint32_t* heights, int width, int height, std::uint32_t start,
                   std::vector<std::uint32_t>& peakOf, std::vector<std::uint32_t>& pixels) {
    const std::uint32_t level = heights[start];
    const std::size_t first = pixels.size();
    bool highest = true;
    // Marking on entry keeps a pixel from being queued twice.
    peakOf[start] = kSeen;
    pixels.push_back(start);
    for (std::size_t next = first; next < pixels.size(); ++next) {
        const std::uint32_t at = pixels[next];
        forEachNeighbour(static_cast<int>(at % width), static_cast<int>(at / width), width, height, [&](std::uint32_t n) {
            // Any higher neighbour, of any pixel of the plateau, disqualifies it, but the flood
            // still finishes so the whole plateau is marked seen.
            if (heights[n] > level) highest = false;
            if (heights[n] != level || peakOf[n] != 0) return;
            peakOf[n] = kSeen;
            pixels.push_back(n);
        });
    }
    return highest;
}

}  // namespace

std::vector<Peak> findPeaks(const std::uint32_t* heights, int width, int height, std::vector<std::uint32_t>& peakOf,
                            std::vector<std::uint32_t>& pixels) {
    const std::size_t count = static_cast<std::size_t>(width) * height;
    peakOf.assign(count, 0);
    pixels.clear();
    std::vector<Peak> peaks;
    for (std::size_t i = 0; i < count; ++i) {
        // Height 0 is background; non-zero peakOf means the pixel was already flooded, as a peak
        // or not.
        if (heights[i] == 0 || peakOf[i] != 0) continue;
        const std::size_t first = pixels.size();
        if (!gatherPlateau(heights, width, height, static_cast<std::uint32_t>(i), peakOf, pixels)) {
            // The non-peak plateau's pixels leave the list but stay kSeen, so they are not flooded
            // again from another start.
            pixels.resize(first);
            continue;
        }
        peaks.push_back({heights[i], first, pixels.size() - first});
        // Numbers start at 1, so 0 can mean "no peak": the first peak's pixels get 1.
        for (std::size_t k = first; k < pixels.size(); ++k) peakOf[pixels[k]] = static_cast<std::uint32_t>(peaks.size());
    }
    for (std::uint32_t& p : peakOf) {
        // After this only peak pixels are non-zero.
        if (p == kSeen) p = 0;
    }
    return peaks;
}

}  // namespace oc::morphology
