// Flood_Fill: fills the connected area of similar color around a seed point with a new color.
//
// The seed (x, y) counts in memory order (row 0 first). The filled area is every pixel connected to
// the seed, through 4 or 8 neighbours, whose bytes each differ by at most "tolerance" from the
// seed's own (a fixed range around the seed colour, so the area does not drift along gradients).
// It is painted with "fill_color" (any colour text; one that names no colour counts as red) and
// FILLED_PIXELS gets the number of pixels painted. A seed outside the image fills nothing (0); a
// connectivity other than 4 or 8 leaves the image and the variable unchanged.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/module_definition.h"
#include "core/parameters.h"
#include "modules/definitions.h"
#include "vars/value_text.h"
#include "vars/variable_store.h"

namespace oc::modules {

class FloodFillCore final : public virtual ModuleCore {
public:
    FloodFillCore() {
        declareText("x", x_, "0");
        declareText("y", y_, "0");
        declareText("tolerance", tolerance_, "10");
        declareText("fill_color", fillColor_, "red");
        declareInt("connectivity", connectivity_, 4);
    }

    int process(unsigned char* image, void* wide, unsigned char*, int width, int height, int) override {
        if (width < 1 || height < 1 || (connectivity_ != 4 && connectivity_ != 8)) return 1;
        const int x = resolveInteger(x_.c_str()), y = resolveInteger(y_.c_str());
        if (x < 0 || y < 0 || x >= width || y >= height) {
            publishInt("FILLED_PIXELS", 0);
            return 1;
        }
        const int tolerance = std::clamp(resolveInteger(tolerance_.c_str()), 0, 255);
        Color fill = parseColor(fillColor_.c_str());
        if (!fill.valid) fill = Color{255, 0, 0, true};
        const unsigned char paint[3] = {fill.blue, fill.green, fill.red};
        auto* reached = static_cast<unsigned char*>(wide);  // one flag per pixel
        std::memset(reached, 0, static_cast<std::size_t>(width) * height);
        const std::size_t seed = static_cast<std::size_t>(y) * width + x;
        unsigned char seedColor[3];
        std::memcpy(seedColor, image + 3 * seed, 3);
        const auto similar = [&](std::size_t i) {
            const unsigned char* p = image + 3 * i;
            return std::abs(p[0] - seedColor[0]) <= tolerance && std::abs(p[1] - seedColor[1]) <= tolerance &&
                   std::abs(p[2] - seedColor[2]) <= tolerance;
        };
        // Scanline fill: each seed grows into the run of its row, and the rows above and below are
        // searched over the run (one pixel wider with 8 neighbours) for the first pixel of every open run.
        const int reach = connectivity_ == 8 ? 1 : 0;
        std::size_t filled = 0;
        pending_.assign(1, static_cast<std::uint32_t>(seed));
        reached[seed] = 1;
        while (!pending_.empty()) {
            const std::size_t start = pending_.back();
            pending_.pop_back();
            const std::size_t row = start / width * width;
            int left = static_cast<int>(start - row), right = left;
            while (left > 0 && !reached[row + left - 1] && similar(row + left - 1)) reached[row + --left] = 1;
            while (right < width - 1 && !reached[row + right + 1] && similar(row + right + 1)) reached[row + ++right] = 1;
            for (int x = left; x <= right; ++x) std::memcpy(image + 3 * (row + x), paint, 3);
            filled += static_cast<std::size_t>(right - left + 1);
            const int y = static_cast<int>(start / width);
            for (const int ny : {y - 1, y + 1}) {
                if (ny < 0 || ny >= height) continue;
                const std::size_t nextRow = static_cast<std::size_t>(ny) * width;
                bool inRun = false;
                for (int x = std::max(left - reach, 0); x <= std::min(right + reach, width - 1); ++x) {
                    const bool open = !reached[nextRow + x] && similar(nextRow + x);
                    if (open && !inRun) {
                        reached[nextRow + x] = 1;
                        pending_.push_back(static_cast<std::uint32_t>(nextRow + x));
                    }
                    inRun = open;
                }
            }
        }
        publishInt("FILLED_PIXELS", static_cast<std::int32_t>(filled));
        return 1;
    }

private:
    std::string x_, y_, tolerance_, fillColor_;
    int connectivity_ = 4;
    std::vector<std::uint32_t> pending_;  // seeds of runs not grown yet
};

namespace {
constexpr const char* kInputs =
    "x,int,,X,Seed,The x coordinate of the seed point\n"
    "y,int,,Y,Seed,The y coordinate of the seed point\n"
    "tolerance,int,0;255,Tolerance,Options,The largest color difference that still belongs to the filled area\n"
    "fill_color,text,,Fill Color,Options,The color written into the filled area\n"
    "connectivity,list,4:4 Neighbors;8:8 Neighbors,Connectivity,Options,Which neighboring pixels connect the area\n";
constexpr const char* kOutputs =
    "FILLED_PIXELS,int,,Filled Pixels,Results,The number of pixels filled\n";
}  // namespace

extern const ModuleDefinition FloodFillCoreDefinition = {
    "FloodFillCore", "Colors",
    "Fills the connected area of similar color around a seed point with a new color.",
    "Flood_Fill.php", kInputs, kOutputs, &createModule<FloodFillCore>};

}  // namespace oc::modules
