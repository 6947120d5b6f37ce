// Runs one module on small images the way the library does: created through its definition,
// parameters set as texts, re-read, then processed with scratch buffers of the frame's sizes.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "vars/variable_store.h"

namespace oc::testing {

using Pixels = std::vector<unsigned char>;

class ModuleRunner {
public:
    ModuleRunner(const ModuleDefinition& definition, const char* name) : module_(definition.create()) {
        attachAndInitialize(module_.get(), name);
    }
    ~ModuleRunner() { module_->release(); }

    void set(const char* key, const char* value) { module_->setParameter(key, value); }
    void set(const char* key, int value) { module_->setParameter(key, value); }

    // Processes `image` (width x height x 3 bytes) in place and returns process's result.
    int run(Pixels& image, int width, int height) {
        module_->loadParameters();
        const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
        wide_.assign(bytes, 0xA5A5A5A5u);     // 4 bytes per image byte
        auxiliary_.assign(bytes, 0x5A);
        return module_->process(image.data(), wide_.data(), auxiliary_.data(), width, height, 0);
    }

    ModuleCore& module() { return *module_; }

private:
    std::unique_ptr<ModuleCore> module_;
    std::vector<std::uint32_t> wide_;
    Pixels auxiliary_;
};

// A width x height image of one colour (bytes 0, 1, 2).
inline Pixels filledImage(int width, int height, unsigned char b0, unsigned char b1, unsigned char b2) {
    Pixels image(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < image.size(); i += 3) {
        image[i] = b0;
        image[i + 1] = b1;
        image[i + 2] = b2;
    }
    return image;
}

// Sets pixel (x, y) to one colour.
inline void setPixel(Pixels& image, int width, int x, int y, unsigned char b0, unsigned char b1, unsigned char b2) {
    unsigned char* p = image.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    p[0] = b0;
    p[1] = b1;
    p[2] = b2;
}

// The three bytes of pixel (x, y) packed as byte 0 << 16 | byte 1 << 8 | byte 2.
inline std::uint32_t pixelAt(const Pixels& image, int width, int x, int y) {
    const unsigned char* p = image.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

// Draws a picture given as rows of characters: '.' black, '#' white, 'g' grey (128), any other
// character its own code in all three bytes. Row 0 of `rows` is row 0 in memory.
inline Pixels picture(const std::vector<std::string>& rows) {
    const int width = static_cast<int>(rows[0].size());
    Pixels image(rows.size() * rows[0].size() * 3);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < width; ++x) {
            const char c = rows[y][x];
            const unsigned char v = c == '.' ? 0 : c == '#' ? 255 : c == 'g' ? 128 : static_cast<unsigned char>(c);
            setPixel(image, width, x, static_cast<int>(y), v, v, v);
        }
    }
    return image;
}

inline int variableInt(const char* name) { return variableStore().getInt(name); }
inline bool variableExists(const char* name) { return variableStore().contains(name); }

}  // namespace oc::testing
