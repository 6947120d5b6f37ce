// A small image with guard bytes on both sides, so tests can tell that drawing stays inside.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "image/draw.h"

namespace oc::test {

// Keeps width * height * 3 pixel bytes between two runs of kGuard guard bytes. For example, 20 x
// 15 gives 900 pixel bytes plus 128 guard bytes, so 1028 in all.
class TestImage {
public:
    TestImage(int width, int height)
        : width_(width), height_(height),
          bytes_(static_cast<std::size_t>(width) * height * 3 + 2 * kGuard, kGuardValue) {
        // The whole vector starts as kGuardValue, and only the interior is then zeroed, so the
        // pixels start black while the guards keep their pattern.
        std::fill(bytes_.begin() + kGuard, bytes_.end() - kGuard, 0);
    }
    // The data pointer skips the leading guard, so drawing code only sees the pixel area.
    Canvas canvas() { return Canvas{bytes_.data() + kGuard, width_, height_}; }
    const unsigned char* pixel(int x, int y) const {
        // Rows are stored one after another at 3 bytes per pixel, with no bounds check, so callers
        // must pass coordinates inside the image.
        return bytes_.data() + kGuard + (static_cast<std::size_t>(y) * width_ + x) * 3;
    }
    bool isSet(int x, int y) const {
        const unsigned char* p = pixel(x, y);
        // Any nonzero channel counts as a lit pixel.
        return p[0] || p[1] || p[2];
    }
    int countSet() const {
        int n = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) n += isSet(x, y);
        return n;
    }
    bool guardsIntact() const {
        // Fails as soon as any write has landed before or after the pixel area.
        return std::all_of(bytes_.begin(), bytes_.begin() + kGuard, [](unsigned char b) { return b == kGuardValue; }) &&
               std::all_of(bytes_.end() - kGuard, bytes_.end(), [](unsigned char b) { return b == kGuardValue; });
    }
    const std::vector<unsigned char>& bytes() const { return bytes_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    static constexpr std::size_t kGuard = 64;
    static constexpr unsigned char kGuardValue = 0xA5;
    int width_, height_;
    std::vector<unsigned char> bytes_;
};

inline const Color kWhite{255, 255, 255, true};
inline const Color kRed{255, 0, 0, true};

}  // namespace oc::test
