// DiagonalFill: fills the pixels where white regions touch only diagonally so that they become four-connected.
// Every 2 x 2 window of the input whose white pixels ("threshold", white_pixels.h) are exactly one
// diagonal pair is a diagonal touch. "White" closes it: the window's black pixel in the earlier row
// (in memory) becomes white, joining the pair through a side. "Black" opens it: the pair's pixel in
// the earlier row becomes black, so the two no longer touch. All windows are judged on the input.
// Other fill_pixel values leave the image unchanged.
#include <cstring>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/morphology/white_pixels.h"

namespace oc::modules {

class DiagCore final : public virtual ModuleCore {
public:
    DiagCore() {
        declareInt("fill_pixel", fillPixel_, kWhite);
        declareInt("threshold", threshold_, morphology::kDefaultWhiteThreshold);
    }

    int process(unsigned char* image, void*, unsigned char* spare, int width, int height, int) override {
        if (width < 2 || height < 2 || (fillPixel_ != kWhite && fillPixel_ != kBlack)) return 1;
        const int threshold = morphology::kWhiteThresholdRange.clamp(threshold_);
        const std::size_t row = static_cast<std::size_t>(width) * 3;
        std::memcpy(spare, image, row * height);
        const auto white = [&](int x, int y) {
            return morphology::isWhite(spare + static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x) * 3, threshold);
        };
        const auto paint = [&](int x, int y) {
            std::memset(image + static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x) * 3, fillPixel_ == kWhite ? 255 : 0, 3);
        };
        for (int y = 0; y + 1 < height; ++y) {
            for (int x = 0; x + 1 < width; ++x) {
                const bool a = white(x, y), b = white(x + 1, y), c = white(x, y + 1), d = white(x + 1, y + 1);
                if (a && d && !b && !c) paint(fillPixel_ == kWhite ? x + 1 : x, y);
                if (b && c && !a && !d) paint(fillPixel_ == kWhite ? x : x + 1, y);
            }
        }
        return 1;
    }

private:
    enum FillPixel { kWhite = 0, kBlack = 1 };
    int fillPixel_ = kWhite;
    int threshold_ = morphology::kDefaultWhiteThreshold;
};

namespace {
constexpr const char* kInputs =
    "fill_pixel,list,0:White;1:Black,Fill Pixel,Options,Whether diagonal gaps are closed with white or opened with black\n"
    "threshold,int,0;255,Threshold,Options,The intensity above which a pixel counts as white\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition DiagCoreDefinition = {
    "DiagCore", "Morphology",
    "Fills the pixels where white regions touch only diagonally so that they become four-connected.",
    "DiagonalFill.php", kInputs, kOutputs, &createModule<DiagCore>};

}  // namespace oc::modules
