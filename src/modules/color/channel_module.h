// The channel-viewer modules: one "channel" list whose value picks what every pixel becomes.
#pragma once
#include <array>
#include <utility>

#include "core/module_core.h"
#include "modules/color/color_spaces.h"

namespace oc::color {

// Rewrites every pixel by pixelRule(pixel, channel). A channel value outside 0..lastChannel is no
// option of the list: the image is left unchanged. Each channel has its own loop, in which the
// rule's choice of channel is settled at compile time.
template <void (*pixelRule)(unsigned char*, int), int lastChannel, int defaultChannel = 0>
class ChannelModule : public virtual ModuleCore {
public:
    ChannelModule() { declareInt("channel", channel_, defaultChannel); }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        if (channel_ < 0 || channel_ > lastChannel) return 1;
        kLoops[channel_](image, width, height);
        return 1;
    }

private:
    template <int channel>
    static void rewrite(unsigned char* image, int width, int height) {
        forEachPixel(image, width, height, [](unsigned char* pixel) { pixelRule(pixel, channel); });
    }

    using Loop = void (*)(unsigned char*, int, int);
    static constexpr std::array<Loop, lastChannel + 1> kLoops = []<int... channels>(std::integer_sequence<int, channels...>) {
        return std::array<Loop, lastChannel + 1>{&rewrite<channels>...};
    }(std::make_integer_sequence<int, lastChannel + 1>{});

    int channel_ = defaultChannel;
};

}  // namespace oc::color
