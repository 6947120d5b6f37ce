// HBreak: removes the H-shaped bridges of pixels that join two parallel lines in a thinned image.
// A bridge pixel is an object pixel (object_pixels.h) inside the one-pixel frame whose left and
// right columns of three neighbours are all object while its upper and lower neighbours are not
// (two vertical lines joined by it), or the same turned a quarter (two horizontal lines). Each
// iteration (1 ... 100) blackens the bridge pixels found on the image as it was before it.
#include <cstring>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/morphology/object_pixels.h"

namespace oc::modules {

namespace {
constexpr IntRange kIterationRange{1, 100};
}  // namespace

class HBreakCore final : public virtual ModuleCore {
public:
    HBreakCore() { declareInt("iterations", iterations_, 1); }

    int process(unsigned char* image, void*, unsigned char* spare, int width, int height, int) override {
        if (width <= 2 || height <= 2) return 1;
        const std::size_t row = static_cast<std::size_t>(width) * 3;
        for (int i = kIterationRange.clamp(iterations_); i > 0; --i) {
            std::memcpy(spare, image, row * height);
            for (int y = 1; y + 1 < height; ++y) {
                for (int x = 1; x + 1 < width; ++x) {
                    const std::size_t at = static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x) * 3;
                    if (isBridge(spare + at, static_cast<std::ptrdiff_t>(row))) std::memset(image + at, 0, 3);
                }
            }
        }
        return 1;
    }

private:
    // `across` steps to the next pixel across the lines, `along` along them.
    static bool joinsLines(const unsigned char* p, std::ptrdiff_t across, std::ptrdiff_t along) {
        using morphology::isObject;
        for (std::ptrdiff_t side : {-across, across}) {
            if (!isObject(p + side - along) || !isObject(p + side) || !isObject(p + side + along)) return false;
        }
        return !isObject(p - along) && !isObject(p + along);
    }

    static bool isBridge(const unsigned char* p, std::ptrdiff_t row) {
        return morphology::isObject(p) && (joinsLines(p, 3, row) || joinsLines(p, row, 3));
    }

    int iterations_ = 1;
};

namespace {
constexpr const char* kInputs =
    "iterations,int,1;100,Iterations,Options,How many times the removal is repeated\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition HBreakCoreDefinition = {
    "HBreakCore", "Morphology",
    "Removes the H-shaped bridges of pixels that join two parallel lines in a thinned image.",
    "HBreak.php", kInputs, kOutputs, &createModule<HBreakCore>};

}  // namespace oc::modules
