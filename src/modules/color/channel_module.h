// The channel-viewer modules: one "channel" list whose value picks what every pixel becomes.
#pragma once
#include <array>
#include <cstddef>
#include <utility>

#include "core/module_core.h"
#include "modules/color/color_spaces.h"

namespace oc::color {

// The work of a channel module over all pixels of an image: false, with the pixels unchanged,
// for a channel value that is no option of the list.
using ChannelRun = bool (*)(unsigned char* image, std::size_t pixels, int channel);

template <ChannelRun run, int defaultChannel = 0>
class ChannelModule : public virtual ModuleCore {
public:
    ChannelModule() { declareInt("channel", channel_, defaultChannel); }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        run(image, pixelCount(width, height), channel_);
        return 1;
    }

private:
    int channel_ = defaultChannel;
};

// A ChannelRun that rewrites every pixel by pixelRule(pixel, channel) for channels
// 0..lastChannel, each in its own loop where the rule's choice of channel is settled at compile
// time.
template <void (*pixelRule)(unsigned char*, int), int lastChannel>
struct PerPixel {
    template <int channel>
    static void rewrite(unsigned char* image, std::size_t pixels) {
        forEachPixel(image, pixels, [](unsigned char* pixel) { pixelRule(pixel, channel); });
    }

    using Loop = void (*)(unsigned char*, std::size_t);
    static constexpr std::array<Loop, lastChannel + 1> kLoops = []<int... channels>(std::integer_sequence<int, channels...>) {
        return std::array<Loop, lastChannel + 1>{&rewrite<channels>...};
    }(std::make_integer_sequence<int, lastChannel + 1>{});

    static bool run(unsigned char* image, std::size_t pixels, int channel) {
        if (channel < 0 || channel > lastChannel) return false;
        kLoops[channel](image, pixels);
        return true;
    }
};

}  // namespace oc::color
