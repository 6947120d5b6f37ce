// Test-only modules and helpers for the execution frame tests.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/frame.h"
#include "core/module_core.h"
#include "oculane/oculane.h"
#include "platform/memory.h"
#include "vars/variable_store.h"

namespace oc::testing {

using Pixels = std::vector<unsigned char>;

// A width x height colour image (or bytesPerPixel per pixel) with varied bytes.
inline Pixels patternImage(int width, int height, int seed = 1, int bytesPerPixel = 3) {
    Pixels pixels(static_cast<std::size_t>(width) * height * bytesPerPixel);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>((i * 7 + seed * 13) % 251);
    return pixels;
}

// The bytes of the block of columns x ... x + w - 1 and rows y ... y + h - 1.
inline Pixels block(const Pixels& image, int imageWidth, int x, int y, int w, int h, int bytesPerPixel = 3) {
    Pixels out;
    for (int row = y; row < y + h; ++row) {
        auto first = image.begin() + (static_cast<std::size_t>(row) * imageWidth + x) * bytesPerPixel;
        out.insert(out.end(), first, first + static_cast<std::size_t>(w) * bytesPerPixel);
    }
    return out;
}

inline std::string systemError() {
    char text[1024] = {};
    variableStore().getText("SYSTEM_ERROR", text, sizeof text);
    return text;
}

// Records what each process call received, then inverts every byte it was given.
class InvertModule : public virtual ModuleCore {
public:
    struct Call {
        unsigned char* image;
        int width, height;
        Pixels pixels;
    };
    std::vector<Call> calls;
    int loads = 0;
    int annotations = 0;

    void loadParameters() override { ++loads; }
    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
        calls.push_back({image, width, height, Pixels(image, image + bytes)});
        for (std::size_t i = 0; i < bytes; ++i) image[i] = static_cast<unsigned char>(255 - image[i]);
        return 1;
    }
    int annotate(unsigned char* image, void*, unsigned char*, int, int, int) override {
        ++annotations;
        std::memset(image, 9, 3);  // marks the first pixel
        return 1;
    }
};

// Scales the image to a fixed size (nearest neighbour) through setFrameSize, keeping the source
// in the auxiliary buffer meanwhile.
class ResizeModule : public virtual ModuleCore {
public:
    ResizeModule(int width, int height) : targetWidth(width), targetHeight(height) {}
    int targetWidth, targetHeight;

    int process(unsigned char* image, void* wide, unsigned char* auxiliary, int width, int height, int) override {
        std::memcpy(auxiliary, image, static_cast<std::size_t>(width) * height * 3);
        FrameBufferPointers pointers;
        pointers.image = &image;
        pointers.wide = &wide;
        pointers.auxiliary = &auxiliary;
        if (setFrameSize(targetWidth, targetHeight, pointers) == nullptr) return 0;
        for (int y = 0; y < targetHeight; ++y)
            for (int x = 0; x < targetWidth; ++x) {
                const int sourceX = x * width / targetWidth, sourceY = y * height / targetHeight;
                std::memcpy(image + (static_cast<std::size_t>(y) * targetWidth + x) * 3,
                            auxiliary + (static_cast<std::size_t>(sourceY) * width + sourceX) * 3, 3);
            }
        return 1;
    }
};

// The expected nearest-neighbour scaling of `image`.
inline Pixels scaled(const Pixels& image, int width, int height, int targetWidth, int targetHeight) {
    Pixels out;
    for (int y = 0; y < targetHeight; ++y)
        for (int x = 0; x < targetWidth; ++x) {
            auto pixel = image.begin() + (static_cast<std::size_t>(y * height / targetHeight) * width +
                                          x * width / targetWidth) * 3;
            out.insert(out.end(), pixel, pixel + 3);
        }
    return out;
}

// Every test starts and ends with no modules, no frame buffers and no allocation ceiling.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        setAllocationCeilingForTesting(0);
        oc_cleanup();
        variableStore().remove("SYSTEM_ERROR");
    }
};

}  // namespace oc::testing
