// The base of Temporal_Median, Temporal_Mode, Temporal_Bilateral and Average: a ring of the last
// frames (their number set by "number_of_frames" or "num_frames", clamped to 1 ... 1000; 5 at
// first) and "continuous" (on at first).
//
// Each frame is first taken into the ring, then every byte is replaced by the module's statistic
// over the frames held, so the first frames are combined over the frames seen so far. With
// "continuous" off, frames stop being taken in once the ring is full: from then on every frame is
// replaced by the statistic over the frames held (the reference value of Temporal_Bilateral is
// still the current frame's). A change of the frame size or of the number of frames empties the
// ring; release frees it.
#pragma once
#include "core/module_core.h"
#include "modules/smooth/frame_ring.h"

namespace oc::smooth {

class TemporalModule : public virtual ModuleCore {
public:
    void release() override {
        ring_.release();
        ModuleCore::release();
    }

protected:
    static constexpr int kDefaultFrameCount = 5;

    TemporalModule(const char* frameCountKey, FrameRing::Sums sums) : ring_(sums) {
        declareInt(frameCountKey, frameCount_, kDefaultFrameCount);
        declareBool("continuous", continuous_, true);
    }

    // Takes the image into the ring as the settings say; false when the image is empty or no frame
    // could be held (then it is left as it is).
    bool takeIn(const unsigned char* image, int width, int height) {
        if (width < 1 || height < 1) return false;
        ring_.fit(width, height, frameCount_);
        if (continuous_ || !ring_.full()) ring_.push(image);
        return ring_.count() > 0;
    }

    FrameRing ring_;

private:
    int frameCount_ = kDefaultFrameCount;
    bool continuous_ = true;
};

}  // namespace oc::smooth
