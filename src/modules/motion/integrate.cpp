// Integrate: accumulates frames over time to brighten faint signals and average out noise.
//
// Keeps the last "frames" frames (clamped to 1 ... 1000) in a ring and replaces every byte by a
// combination of its values over the frames held, the current one included: "Sum" adds them up
// (clamped to 255, which brightens faint signals), "Average" takes their mean rounded to the
// nearest integer, "Maximum" the largest. The window slides: each frame drops the oldest one once
// the ring is full. The first frames are combined over the frames seen so far. "reset" empties the
// ring before the current frame is taken in and then switches itself off, so accumulating starts
// again from that frame; a change of the frame size or of "frames" empties it too. Another mode
// leaves the image as it is.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/smooth/frame_ring.h"

namespace oc::modules {

class IntegrateCore final : public virtual ModuleCore {
public:
    IntegrateCore() {
        declareInt("frames", frames_, kDefaultFrames);
        declareInt("mode", mode_, kSum);
        declareBool("reset", reset_, false);
    }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        if (width < 1 || height < 1) return 1;
        ring_.fit(width, height, frames_);
        if (reset_) resetOnce();
        ring_.push(image);
        if (ring_.count() == 0) return 1;
        switch (mode_) {
            case kSum: writeSums(image); break;
            case kAverage: smooth::writeMeans(ring_, image); break;
            case kMaximum: writeMaxima(image); break;
            default: break;
        }
        return 1;
    }

    void release() override {
        ring_.release();
        ModuleCore::release();
    }

private:
    enum Mode { kSum = 0, kAverage = 1, kMaximum = 2 };
    static constexpr int kDefaultFrames = 5;

    void resetOnce() {
        ring_.clear();
        reset_ = false;
        writeBool("reset", false);
    }

    void writeSums(unsigned char* image) const {
        const std::uint32_t* sums = ring_.sums();
        for (std::size_t i = 0; i < ring_.frameBytes(); ++i)
            image[i] = static_cast<unsigned char>(std::min<std::uint32_t>(sums[i], 255));
    }

    void writeMaxima(unsigned char* image) const {
        smooth::combineHeldFrames(ring_, image, [](const unsigned char* values, int count, unsigned char) {
            return *std::max_element(values, values + count);
        });
    }

    int frames_ = kDefaultFrames;
    int mode_ = kSum;
    bool reset_ = false;
    smooth::FrameRing ring_{smooth::FrameRing::Sums::kKept};
};

namespace {
constexpr const char* kInputs =
    "frames,int,1;1000,Frames,Options,The number of frames accumulated\n"
    "mode,list,0:Sum;1:Average;2:Maximum,Mode,Options,How the frames are combined\n"
    "reset,bool,0:Keep;1:Reset,Reset,Options,Set to clear the accumulated frames\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition IntegrateCoreDefinition = {
    "IntegrateCore", "Temporal",
    "Accumulates frames over time to brighten faint signals and average out noise.",
    "Integrate.php", kInputs, kOutputs, &createModule<IntegrateCore>};

}  // namespace oc::modules
