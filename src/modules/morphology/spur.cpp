// Spur: removes the end points of lines.
// One pass over the pixels inside the one-pixel frame: an object pixel with exactly one object
// pixel among its eight neighbours (both read in a copy of the input) becomes black, so every line
// loses one pixel at each free end per run. The frame pixels are left as they are.
#include <cstring>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/morphology/object_pixels.h"

namespace oc::modules {

class SpurCore final : public virtual ModuleCore {
public:
    int process(unsigned char* image, void*, unsigned char* spare, int width, int height, int) override {
        if (width <= 2 || height <= 2) return 1;
        const std::size_t row = static_cast<std::size_t>(width) * 3;
        std::memcpy(spare, image, row * height);
        for (int y = 1; y < height - 1; ++y) {
            for (int x = 1; x < width - 1; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x) * 3;
                if (morphology::isObject(spare + at) && objectNeighbours(spare + at, row) == 1) std::memset(image + at, 0, 3);
            }
        }
        return 1;
    }

private:
    static int objectNeighbours(const unsigned char* pixel, std::size_t row) {
        const auto r = static_cast<std::ptrdiff_t>(row);
        int count = 0;
        for (std::ptrdiff_t step : {-r - 3, -r, -r + 3, std::ptrdiff_t{-3}, std::ptrdiff_t{3}, r - 3, r, r + 3}) {
            count += morphology::isObject(pixel + step);
        }
        return count;
    }
};

namespace {
constexpr const char* kInputs = "";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition SpurCoreDefinition = {
    "SpurCore", "Morphology",
    "Shortens lines by removing their end points.",
    "Spur.php", kInputs, kOutputs, &createModule<SpurCore>};

}  // namespace oc::modules
