// Kuwahara: smooths the image while keeping edges, taking each pixel from its most uniform neighboring window.
//
// For every pixel with a whole 3 x 3 window inside the image: the window's mean per byte (its sum
// divided by 9, rounded down) and its range, the largest minus the smallest of its nine R + G + B
// sums. A pixel at least 3 pixels from every edge then takes the mean colour of whichever of the
// four windows centred on its diagonal neighbours has the smallest range; on ties the first in the
// order top-left, top-right, bottom-left, bottom-right wins. Pixels nearer the edges, and so every
// pixel of images under 7 pixels wide or high, keep their colour.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

namespace {

constexpr int kMargin = 3;

struct WindowStatistics {
    unsigned char* means;    // 3 bytes per pixel
    std::uint16_t* ranges;   // one per pixel
};

// The mean and range of the 3 x 3 window centred on (x, y), which lies inside the image.
void measureWindow(const unsigned char* image, int width, int x, int y, WindowStatistics out) {
    int sums[3] = {0, 0, 0};
    int lowest = 765, highest = 0;
    for (int v = y - 1; v <= y + 1; ++v) {
        const unsigned char* pixel = image + (static_cast<std::size_t>(v) * width + x - 1) * 3;
        for (int u = 0; u < 3; ++u, pixel += 3) {
            const int intensity = pixel[0] + pixel[1] + pixel[2];
            lowest = std::min(lowest, intensity);
            highest = std::max(highest, intensity);
            for (int byte = 0; byte < 3; ++byte) sums[byte] += pixel[byte];
        }
    }
    const std::size_t at = static_cast<std::size_t>(y) * width + x;
    for (int byte = 0; byte < 3; ++byte) out.means[at * 3 + byte] = static_cast<unsigned char>(sums[byte] / 9);
    out.ranges[at] = static_cast<std::uint16_t>(highest - lowest);
}

// The diagonal neighbour of `at` whose window has the smallest range, the first on ties.
std::size_t mostUniformNeighbour(const std::uint16_t* ranges, int width, std::size_t at) {
    const std::size_t row = static_cast<std::size_t>(width);
    const std::size_t neighbours[] = {at - row - 1, at - row + 1, at + row - 1, at + row + 1};
    std::size_t best = neighbours[0];
    for (std::size_t candidate : neighbours) {
        if (ranges[candidate] < ranges[best]) best = candidate;
    }
    return best;
}

}  // namespace

class KuwaharaCore final : public virtual ModuleCore {
public:
    int process(unsigned char* image, void* wide, unsigned char* spare, int width, int height, int) override {
        if (width < 2 * kMargin + 1 || height < 2 * kMargin + 1) return 1;
        const WindowStatistics statistics{spare, static_cast<std::uint16_t*>(wide)};
        for (int y = 1; y < height - 1; ++y) {
            for (int x = 1; x < width - 1; ++x) measureWindow(image, width, x, y, statistics);
        }
        for (int y = kMargin; y < height - kMargin; ++y) {
            for (int x = kMargin; x < width - kMargin; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * width + x;
                const std::size_t from = mostUniformNeighbour(statistics.ranges, width, at);
                std::memcpy(image + at * 3, statistics.means + from * 3, 3);
            }
        }
        return 1;
    }
};

namespace {
constexpr const char* kInputs = "";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition KuwaharaCoreDefinition = {
    "KuwaharaCore", "Filters",
    "Smooths the image while keeping edges by giving each pixel the mean color of its most uniform neighboring window.",
    "Kuwahara.php", kInputs, kOutputs, &createModule<KuwaharaCore>};

}  // namespace oc::modules
