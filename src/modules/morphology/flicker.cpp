// Flicker: removes pixels that switch on and off between frames and keeps the stable white regions.
// The module remembers, per pixel, whether it was an object pixel (object_pixels.h) in the last
// frame and for how many frames in a row it has been so. A pixel is stable when that state has
// lasted "frames" (2 ... 100) frames, this one included. "Keep Stable": stable object pixels keep
// their colours, all others become black. "Show Flicker": pixels that are not stable become white,
// stable ones black. A frame of another size starts the memory anew; other modes leave the image
// unchanged.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/morphology/object_pixels.h"

namespace oc::modules {

namespace {
constexpr IntRange kFrameRange{2, 100};
}  // namespace

class FlickerCore final : public virtual ModuleCore {
public:
    FlickerCore() {
        declareInt("frames", frames_, 5);
        declareInt("mode", mode_, kKeepStable);
    }

    void release() override {
        state_ = {};
        run_ = {};
    }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        if (width < 1 || height < 1 || mode_ < kKeepStable || mode_ > kShowFlicker) return 1;
        const std::size_t count = static_cast<std::size_t>(width) * height;
        if (width != width_ || height != height_) {
            width_ = width;
            height_ = height;
            state_.assign(count, 0);
            run_.assign(count, 0);
        }
        const int frames = kFrameRange.clamp(frames_);
        for (std::size_t i = 0; i < count; ++i) {
            unsigned char* pixel = image + 3 * i;
            const unsigned char object = morphology::isObject(pixel) ? 1 : 0;
            run_[i] = object == state_[i] ? static_cast<unsigned char>(std::min(run_[i] + 1, kFrameRange.high)) : 1;
            state_[i] = object;
            const bool stable = run_[i] >= frames;
            if (mode_ == kShowFlicker) {
                std::memset(pixel, stable ? 0 : 255, 3);
            } else if (!stable) {
                std::memset(pixel, 0, 3);
            }
        }
        return 1;
    }

private:
    enum Mode { kKeepStable = 0, kShowFlicker = 1 };
    int frames_ = 5;
    int mode_ = kKeepStable;
    int width_ = 0, height_ = 0;
    std::vector<unsigned char> state_;  // per pixel: an object pixel in the last frame
    std::vector<unsigned char> run_;    // per pixel: frames in a row with that state (at most 100)
};

namespace {
constexpr const char* kInputs =
    "frames,int,2;100,Frames,Options,The number of frames a pixel must stay the same to be kept\n"
    "mode,list,0:Keep Stable;1:Show Flicker,Mode,Options,Whether the stable pixels are kept or the flickering pixels are shown\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition FlickerCoreDefinition = {
    "FlickerCore", "Morphology",
    "Removes pixels that switch on and off between frames and keeps the stable white regions.",
    "Flicker.php", kInputs, kOutputs, &createModule<FlickerCore>};

}  // namespace oc::modules
