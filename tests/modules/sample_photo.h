// The bundled photograph (data/samples/coins.png), for tests that hold fast paths to the plain rule
// on a real picture's edges, textures and flat areas rather than on noise alone.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/image_file.h"
#include "platform/system.h"

namespace oc::testing {

struct Photo {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;  // 3 bytes per pixel, rows as the library keeps them
};

// Fails the calling test (through the assertion) when the photograph cannot be read.
inline Photo samplePhoto() {
    ImageFile file;
    const std::string path = findDataFile("samples/coins.png");
    EXPECT_FALSE(path.empty()) << "data/samples/coins.png not found";
    Photo photo;
    if (path.empty() || file.load(path) != kLoadDone) {
        ADD_FAILURE() << "cannot read " << path;
        return photo;
    }
    photo.width = file.width();
    photo.height = file.height();
    photo.pixels = file.pixels();
    return photo;
}

}  // namespace oc::testing
