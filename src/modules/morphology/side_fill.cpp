// Side_Fill: fills from one side of the image up to the first white pixel in each row or column.
// Each column (sides Top and Bottom) or row (Left and Right) is walked from the chosen side of the
// picture inwards (the picture's top is the last row in memory); the pixels before its first white
// pixel ("threshold", white_pixels.h) take "fill_value" in all three bytes, the whole line when it
// has no white pixel. Other sides leave the image unchanged.
#include <algorithm>
#include <cstring>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/morphology/white_pixels.h"

namespace oc::modules {

class SideFillCore final : public virtual ModuleCore {
public:
    SideFillCore() {
        declareInt("side", side_, kTop);
        declareInt("threshold", threshold_, morphology::kDefaultWhiteThreshold);
        declareInt("fill_value", fillValue_, 255);
    }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        if (width < 1 || height < 1 || side_ < kTop || side_ > kRight) return 1;
        const int threshold = morphology::kWhiteThresholdRange.clamp(threshold_);
        const auto value = static_cast<unsigned char>(morphology::kWhiteThresholdRange.clamp(fillValue_));
        const bool columns = side_ == kTop || side_ == kBottom;
        const int lines = columns ? width : height, length = columns ? height : width;
        // Step k of line `line` from the side: its pixel.
        const auto pixelAt = [&](int line, int k) {
            const int along = side_ == kTop || side_ == kRight ? length - 1 - k : k;
            const int x = columns ? line : along, y = columns ? along : line;
            return image + (static_cast<std::size_t>(y) * width + x) * 3;
        };
        for (int line = 0; line < lines; ++line) {
            for (int k = 0; k < length && !morphology::isWhite(pixelAt(line, k), threshold); ++k) std::memset(pixelAt(line, k), value, 3);
        }
        return 1;
    }

private:
    enum Side { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3 };
    int side_ = kTop;
    int threshold_ = morphology::kDefaultWhiteThreshold;
    int fillValue_ = 255;
};

namespace {
constexpr const char* kInputs =
    "side,list,0:Top;1:Bottom;2:Left;3:Right,Side,Options,The side of the picture the fill starts from\n"
    "threshold,int,0;255,Threshold,Options,The intensity above which a pixel counts as white\n"
    "fill_value,int,0;255,Fill Value,Options,The intensity written into the filled pixels\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition SideFillCoreDefinition = {
    "SideFillCore", "Morphology",
    "Fills from one side of the image up to the first white pixel in each row or column.",
    "Side_Fill.php", kInputs, kOutputs, &createModule<SideFillCore>};

}  // namespace oc::modules
