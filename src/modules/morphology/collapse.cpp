// Collapse: pushes white pixels toward one side of the image until they pile up, removing the gaps between them.
// In each column (Down, Up) or row (Left, Right) the white pixels ("threshold", white_pixels.h)
// move, in their order and with their colours, against the chosen side of the picture (Down is the
// picture's bottom, the first row in memory); the rest of the line becomes black. Other directions
// leave the image unchanged.
#include <cstring>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/morphology/white_pixels.h"

namespace oc::modules {

class CollapseCore final : public virtual ModuleCore {
public:
    CollapseCore() {
        declareInt("direction", direction_, kDown);
        declareInt("threshold", threshold_, morphology::kDefaultWhiteThreshold);
    }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        if (width < 1 || height < 1 || direction_ < kDown || direction_ > kRight) return 1;
        const int threshold = morphology::kWhiteThresholdRange.clamp(threshold_);
        const bool columns = direction_ == kDown || direction_ == kUp;
        const int lines = columns ? width : height, length = columns ? height : width;
        // Step k of a line from the side the pixels move to.
        const auto pixelAt = [&](int line, int k) {
            const int along = direction_ == kUp || direction_ == kRight ? length - 1 - k : k;
            const int x = columns ? line : along, y = columns ? along : line;
            return image + (static_cast<std::size_t>(y) * width + x) * 3;
        };
        for (int line = 0; line < lines; ++line) {
            int placed = 0;  // the white pixels moved so far lie at steps 0 ... placed - 1
            for (int k = 0; k < length; ++k) {
                unsigned char* pixel = pixelAt(line, k);
                if (!morphology::isWhite(pixel, threshold)) continue;
                if (placed != k) std::memcpy(pixelAt(line, placed), pixel, 3);
                ++placed;
            }
            for (int k = placed; k < length; ++k) std::memset(pixelAt(line, k), 0, 3);
        }
        return 1;
    }

private:
    enum Direction { kDown = 0, kUp = 1, kLeft = 2, kRight = 3 };
    int direction_ = kDown;
    int threshold_ = morphology::kDefaultWhiteThreshold;
};

namespace {
constexpr const char* kInputs =
    "direction,list,0:Down;1:Up;2:Left;3:Right,Direction,Options,The side of the image the pixels are pushed toward\n"
    "threshold,int,0;255,Threshold,Options,The intensity above which a pixel counts as white\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition CollapseCoreDefinition = {
    "CollapseCore", "Morphology",
    "Pushes white pixels toward one side of the image until they pile up, removing the gaps between them.",
    "Collapse.php", kInputs, kOutputs, &createModule<CollapseCore>};

}  // namespace oc::modules
