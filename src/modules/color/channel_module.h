// The channel-viewer modules: one "channel" list whose value picks what every pixel becomes.
#pragma once
#include "core/module_core.h"
#include "modules/color/color_spaces.h"

namespace oc::color {

// Rewrites every pixel by pixelRule(pixel, channel). A channel value outside 0..lastChannel is no
// option of the list: the image is left unchanged.
template <void (*pixelRule)(unsigned char*, int), int lastChannel, int defaultChannel = 0>
class ChannelModule : public virtual ModuleCore {
public:
    ChannelModule() { declareInt("channel", channel_, defaultChannel); }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        if (channel_ < 0 || channel_ > lastChannel) return 1;
        const int channel = channel_;
        forEachPixel(image, width, height, [channel](unsigned char* pixel) { pixelRule(pixel, channel); });
        return 1;
    }

private:
    int channel_ = defaultChannel;
};

}  // namespace oc::color
