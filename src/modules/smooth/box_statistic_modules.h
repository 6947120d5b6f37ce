// The window side every box statistic reads, and the bases of the window-extreme modules, which
// share their settings and work: Max and Min ("filter_size", "direction"), Midpoint and
// MaxMinusMin ("filter_size", a value from the largest and smallest values of the square window).
#pragma once
#include <string>

#include "core/module_core.h"
#include "modules/smooth/box_filters.h"
#include "vars/value_text.h"

namespace oc::smooth {

// The window side a "filter_size" text asks for, clamped to 2 ... 100 (an empty text gives 2).
inline int windowSide(const std::string& text) { return kWindowSideRange.clamp(resolveInteger(text.c_str())); }

// Max or Min: the extreme of a square window, or of a horizontal or vertical line of pixels by
// "direction"; another direction leaves the image unchanged.
template <Extreme extreme>
class WindowExtremeModule : public virtual ModuleCore {
public:
    WindowExtremeModule() {
        declareText("filter_size", filterSize_, "3");
        declareInt("direction", direction_, static_cast<int>(WindowShape::kSquare));
    }

    int process(unsigned char* image, void* wide, unsigned char*, int width, int height, int) override {
        if (width < 1 || height < 1 || direction_ < 0 || direction_ > 2) return 1;
        slidingExtreme(extreme, image, image, width, height, windowSide(filterSize_),
                       static_cast<WindowShape>(direction_), static_cast<unsigned char*>(wide));
        return 1;
    }

private:
    std::string filterSize_;
    int direction_ = 0;
};

// Midpoint or MaxMinusMin: each byte becomes valueOf(largest, smallest) over its square window.
template <unsigned char (*valueOf)(unsigned char largest, unsigned char smallest)>
class WindowRangeModule : public virtual ModuleCore {
public:
    WindowRangeModule() { declareText("filter_size", filterSize_, "3"); }

    int process(unsigned char* image, void* wide, unsigned char* spare, int width, int height, int) override {
        if (width < 1 || height < 1) return 1;
        const int n = windowSide(filterSize_);
        auto* scratch = static_cast<unsigned char*>(wide);
        slidingExtreme(Extreme::kMax, image, spare, width, height, n, WindowShape::kSquare, scratch);
        slidingExtreme(Extreme::kMin, image, image, width, height, n, WindowShape::kSquare, scratch);
        const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
        for (std::size_t i = 0; i < bytes; ++i) image[i] = valueOf(spare[i], image[i]);
        return 1;
    }

private:
    std::string filterSize_;
};

}  // namespace oc::smooth
