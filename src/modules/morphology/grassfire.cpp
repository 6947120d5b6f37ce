// GrassFire: burns inward from the edges of each white region and shades every pixel by the step at which the fire reaches it.
//
// The fire is lit at "start_from": every black pixel (0), or all around the outside of the image
// (1). It spreads through object pixels (any byte non-zero) only, one step at a time, to the 4 or 8
// neighbours of the pixels burning ("connectivity"). An object pixel reached at step n (1 for the
// pixels next to the start) becomes grey min(255, n x "step"); object pixels the fire never
// reaches become white; black pixels stay black. A connectivity other than 4 or 8 or a start other
// than 0 or 1 leaves the image unchanged; "step" is clamped to 1 ... 255.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/morphology/object_pixels.h"

namespace oc::modules {

class GrassFireCore final : public virtual ModuleCore {
public:
    GrassFireCore() {
        declareInt("connectivity", connectivity_, 4);
        declareInt("step", step_, 1);
        declareInt("start_from", startFrom_, kBlackPixels);
    }

    int process(unsigned char* image, void* wide, unsigned char*, int width, int height, int) override {
        if ((connectivity_ != 4 && connectivity_ != 8) || (startFrom_ != kBlackPixels && startFrom_ != kImageBorder)) return 1;
        if (width < 1 || height < 1) return 1;
        const std::size_t pixels = static_cast<std::size_t>(width) * height;
        auto* steps = static_cast<std::uint32_t*>(wide);  // the step that reached each pixel, 0 not yet
        std::uint32_t* queue = steps + pixels;             // pixels in the order they catch fire
        std::size_t end = light(image, width, height, steps, queue);
        for (std::size_t next = 0; next < end; ++next) end = spread(image, width, height, steps, queue, queue[next], end);
        shade(image, pixels, steps);
        return 1;
    }

private:
    static constexpr int kBlackPixels = 0, kImageBorder = 1;

    struct Offset {
        int dx, dy;
    };
    static constexpr std::array<Offset, 8> kNeighbours = {{{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};

    // Whether pixel (x, y) touches the start: a black neighbour, or the outside of the image.
    bool touchesStart(const unsigned char* image, int width, int height, int x, int y) const {
        for (int k = 0; k < connectivity_; ++k) {
            const int u = x + kNeighbours[k].dx, v = y + kNeighbours[k].dy;
            const bool outside = u < 0 || v < 0 || u >= width || v >= height;
            if (startFrom_ == kImageBorder ? outside
                                           : !outside && !morphology::isObject(image + 3 * (static_cast<std::size_t>(v) * width + u))) {
                return true;
            }
        }
        return false;
    }

    // Marks the object pixels next to the start as burning at step 1; returns how many there are.
    std::size_t light(const unsigned char* image, int width, int height, std::uint32_t* steps, std::uint32_t* queue) const {
        std::size_t end = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * width + x;
                steps[i] = 0;
                if (!morphology::isObject(image + 3 * i) || !touchesStart(image, width, height, x, y)) continue;
                steps[i] = 1;
                queue[end++] = static_cast<std::uint32_t>(i);
            }
        }
        return end;
    }

    // Sets fire to the unburnt object neighbours of pixel `at`; returns the new end of the queue.
    std::size_t spread(const unsigned char* image, int width, int height, std::uint32_t* steps, std::uint32_t* queue,
                       std::uint32_t at, std::size_t end) const {
        const int x = static_cast<int>(at % width), y = static_cast<int>(at / width);
        for (int k = 0; k < connectivity_; ++k) {
            const int u = x + kNeighbours[k].dx, v = y + kNeighbours[k].dy;
            if (u < 0 || v < 0 || u >= width || v >= height) continue;
            const std::size_t n = static_cast<std::size_t>(v) * width + u;
            if (steps[n] != 0 || !morphology::isObject(image + 3 * n)) continue;
            steps[n] = steps[at] + 1;
            queue[end++] = static_cast<std::uint32_t>(n);
        }
        return end;
    }

    void shade(unsigned char* image, std::size_t pixels, const std::uint32_t* steps) const {
        const std::uint32_t step = static_cast<std::uint32_t>(std::clamp(step_, 1, 255));
        for (std::size_t i = 0; i < pixels; ++i) {
            if (!morphology::isObject(image + 3 * i)) continue;
            const std::uint32_t grey = steps[i] == 0 ? 255 : std::min<std::uint32_t>(255, steps[i] * step);
            std::memset(image + 3 * i, static_cast<int>(grey), 3);
        }
    }

    int connectivity_ = 4, step_ = 1, startFrom_ = kBlackPixels;
};

namespace {
constexpr const char* kInputs =
    "connectivity,list,4:4 Neighbors;8:8 Neighbors,Connectivity,Options,Which neighbors the fire spreads to\n"
    "step,int,1;255,Step,Options,The intensity added for each step of the fire\n"
    "start_from,list,0:Black Pixels;1:Image Border,Start From,Options,Where the fire starts\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition GrassFireCoreDefinition = {
    "GrassFireCore", "Filters",
    "Burns inward from the edges of each white region and shades every pixel by the step at which the fire reaches it.",
    "GrassFire.php", kInputs, kOutputs, &createModule<GrassFireCore>};

}  // namespace oc::modules
