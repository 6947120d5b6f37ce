// The square shape and the horizontal and vertical steps run as window minima and maxima over a
// mask; here they are held to the plain rule (is there background, or an object, within reach?)
// on random images and the thresholded photograph, on the fast and the plain kernels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "modules/fast_and_plain.h"
#include "modules/morphology/morphology_fixtures.h"
#include "modules/smooth/statistics_fixtures.h"

namespace oc::testing {
namespace {

struct Case {
    int count, shape, direction;
    bool borders;
};

bool frameAt(int x, int y, int width, int height) { return x == 0 || y == 0 || x == width - 1 || y == height - 1; }

// Whether some pixel within reach of (x, y) satisfies `hit`: count 0 looks at the pixel and those
// left of and above it, larger counts within `count` pixels (chessboard), along the row or column
// only for directions 1 and 2.
template <class Hit>
bool withinReach(int x, int y, int width, int height, const Case& c, Hit hit) {
    const int reach = std::max(c.count, 0);
    for (int v = y - reach - 1; v <= y + reach; ++v) {
        for (int u = x - reach - 1; u <= x + reach; ++u) {
            if (u < 0 || v < 0 || u >= width || v >= height) continue;
            const bool inWindow = c.count == 0 ? (u == x || u == x - 1) && (v == y || v == y - 1)
                                               : std::abs(u - x) <= reach && std::abs(v - y) <= reach;
            const bool onLine = c.direction == 1 ? v == y : c.direction == 2 ? u == x : true;
            if (inWindow && onLine && hit(u, v)) return true;
        }
    }
    return false;
}

Pixels plainErosion(const Pixels& image, int width, int height, const Case& c) {
    Pixels out = image;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (frameAt(x, y, width, height) && !c.borders) continue;
            const bool removed = withinReach(x, y, width, height, c, [&](int u, int v) {
                return frameAt(u, v, width, height) ? c.borders : !objectAt(image, width, u, v);
            });
            if (removed) setPixel(out, width, x, y, 0, 0, 0);
        }
    }
    return out;
}

// One colour for all objects, borders off: the frame is no source and stays as it is.
Pixels plainDilation(const Pixels& image, int width, int height, const Case& c) {
    Pixels out = image;
    for (int y = 1; y < height - 1; ++y) {
        for (int x = 1; x < width - 1; ++x) {
            if (objectAt(image, width, x, y)) continue;
            const bool grown = withinReach(x, y, width, height, c, [&](int u, int v) {
                return !frameAt(u, v, width, height) && objectAt(image, width, u, v);
            });
            if (grown) setPixel(out, width, x, y, 255, 255, 255);
        }
    }
    return out;
}

Pixels runModule(const ModuleDefinition& definition, Pixels image, int width, int height, const Case& c, const char* bordersKey) {
    ModuleRunner runner(definition, "m");
    runner.set("count", std::to_string(c.count).c_str());
    runner.set("kernal_shape", c.shape);
    runner.set("direction", c.direction);
    runner.set(bordersKey, c.borders ? 1 : 0);
    runner.run(image, width, height);
    return image;
}

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const int count : {0, 1, 2, 5, 11}) {
        for (const bool borders : {false, true}) {
            all.push_back({count, 0, 0, borders});
            for (const int direction : {1, 2}) all.push_back({count, count % 2 == 0 ? 3 : 0, direction, borders});
        }
    }
    return all;
}

void expectPlainResults(const Pixels& image, int width, int height, const std::string& what) {
    Pixels binary = image;
    for (std::size_t i = 0; i < binary.size(); i += 3) {
        const unsigned char v = (binary[i] | binary[i + 1] | binary[i + 2]) != 0 ? 255 : 0;
        binary[i] = binary[i + 1] = binary[i + 2] = v;
    }
    for (const Case& c : cases()) {
        const std::string where = what + " count " + std::to_string(c.count) + " direction " + std::to_string(c.direction) +
                                  " borders " + std::to_string(c.borders);
        EXPECT_EQ(runModule(modules::ErodeCoreDefinition, image, width, height, c, "erode_borders"),
                  plainErosion(image, width, height, c))
            << where;
        if (!c.borders) {
            EXPECT_EQ(runModule(modules::DilateCoreDefinition, binary, width, height, c, "dilate_borders"),
                      plainDilation(binary, width, height, c))
                << where;
        }
    }
}

class WindowPathTest : public OnFastAndPlainPaths {};

TEST_P(WindowPathTest, RandomImagesGiveThePlainRulesResult) {
    unsigned seed = 40;
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{3, 3}, {37, 29}, {61, 8}, {11, 70}, {33, 33}}) {
        expectPlainResults(blobImage(width, height, ++seed, width * height / 40 + 1, true), width, height,
                           std::to_string(width) + "x" + std::to_string(height));
    }
}

TEST_P(WindowPathTest, ThresholdedPhotographGivesThePlainRulesResult) {
    const Photograph photo = bundledPhotograph();
    ASSERT_FALSE(photo.grey.empty());
    // A corner of the photograph, thresholded at 128, keeps the plain rule's cost small.
    const int width = std::min(photo.width, 97), height = std::min(photo.height, 83);
    Pixels image(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char v = photo.grey[(static_cast<std::size_t>(y) * photo.width + x) * 3] >= 128 ? 255 : 0;
            setPixel(image, width, x, y, v, v, v);
        }
    }
    expectPlainResults(image, width, height, "photograph");
}

// Objects of more than one colour leave the window path: every object grows in its own colour,
// wherever the odd colour lies (in a block of 16 pixels or in the tail).
TEST_P(WindowPathTest, ObjectsOfTwoColoursGrowInTheirOwn) {
    const int width = 37, height = 9;
    for (int x = 6; x < width - 2; ++x) {
        Pixels image = filledImage(width, height, 0, 0, 0);
        setPixel(image, width, 3, 4, 255, 255, 255);
        setPixel(image, width, x, 4, 1, 2, 3);
        ModuleRunner runner(modules::DilateCoreDefinition, "m");
        runner.set("kernal_shape", 0);
        runner.run(image, width, height);
        EXPECT_EQ(pixelAt(image, width, x + 1, 5), 0x010203u) << x;
        EXPECT_EQ(pixelAt(image, width, 4, 3), 0xFFFFFFu) << x;
    }
}

// An odd colour on a later row than the first object, anywhere from the row's first pixel inside
// the frame to its last (in a block of 16 pixels, in the tail, or in a row too short for a block),
// still leaves the window path.
TEST_P(WindowPathTest, AnOddColourOnALaterRowGrowsInItsOwn) {
    const int height = 9;
    for (const int width : {37, 12}) {
        for (int x = 1; x < width - 1; ++x) {
            Pixels image = filledImage(width, height, 0, 0, 0);
            setPixel(image, width, 3, 2, 255, 255, 255);
            setPixel(image, width, x, 6, 1, 2, 3);
            ModuleRunner runner(modules::DilateCoreDefinition, "m");
            runner.set("kernal_shape", 0);
            runner.run(image, width, height);
            EXPECT_EQ(pixelAt(image, width, x, 7), 0x010203u) << width << " " << x;
            EXPECT_EQ(pixelAt(image, width, 4, 3), 0xFFFFFFu) << width << " " << x;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, WindowPathTest, ::testing::Bool(), pathName);

}  // namespace
}  // namespace oc::testing
