// Smooth_Hull: a window of 1 redraws every object with its holes filled; windows of 0 or less and
// windows longer than the border are clamped; smoothing takes spikes off an outline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/morphology/region_reference.h"

namespace oc::testing {
namespace {

Pixels runSmoothHull(Pixels image, int width, int height, const char* window, const char* weight = "0") {
    ModuleRunner runner(modules::SmoothHullCoreDefinition, "Smooth_Hull");
    runner.set("window_size", window);
    runner.set("weight", weight);
    EXPECT_EQ(runner.run(image, width, height), 1);
    return image;
}

TEST(SmoothHullTest, WindowOfOneFillsHolesAndKeepsOutlines) {
    // The ring's first pixel is 'a': its hole takes that colour. A line, a single pixel and an
    // object on the image's edge keep their pixels.
    const std::vector<std::string> rows = {
        "..........#",
        ".a####....#",
        ".#...#..#.#",
        ".#####.....",
        "...........",
        ".####..#...",
        ".....#..#..",
    };
    const std::vector<std::string> expected = {
        "..........#",
        ".a####....#",
        ".#aaa#..#.#",
        ".#####.....",
        "...........",
        ".####..#...",
        ".....#..#..",
    };
    for (const char* window : {"1", "0", "-4", "", "abc", "-2147483648"}) {
        EXPECT_EQ(asRows(runSmoothHull(picture(rows), 11, 7, window), 11), expected) << window;
    }
}

TEST(SmoothHullTest, WindowsLongerThanTheBorderAreClampedToIt) {
    // A 5 x 5 square has 16 border points; each window of all of them averages to the centre.
    Pixels square(15 * 15 * 3, 0);
    for (int y = 5; y < 10; ++y) {
        for (int x = 5; x < 10; ++x) setPixel(square, 15, x, y, 255, 255, 255);
    }
    const Pixels whole = runSmoothHull(square, 15, 15, "16");
    EXPECT_NE(whole, square);
    for (const char* window : {"17", "1000000", "2147483647"}) EXPECT_EQ(runSmoothHull(square, 15, 15, window), whole) << window;
    // Weight 0 moves each point half way to the centre: a square of 3 x 3 remains.
    EXPECT_EQ(asRows(whole, 15)[6], "......###......");
    EXPECT_EQ(asRows(whole, 15)[5], "...............");
    // Weights are clamped to 0 ... 1000; the strongest pulls every point onto the centre.
    EXPECT_EQ(runSmoothHull(square, 15, 15, "16", "-3"), whole);
    const Pixels strongest = runSmoothHull(square, 15, 15, "16", "1000");
    EXPECT_EQ(runSmoothHull(square, 15, 15, "16", "99999"), strongest);
    Pixels centre(square.size(), 0);
    setPixel(centre, 15, 7, 7, 255, 255, 255);
    EXPECT_EQ(strongest, centre);
}

TEST(SmoothHullTest, SmoothingTakesASpikeOffTheOutline) {
    Pixels image(20 * 20 * 3, 0);
    for (int y = 5; y <= 13; ++y) {
        for (int x = 5; x <= 13; ++x) setPixel(image, 20, x, y, 200, 100, 50);
    }
    setPixel(image, 20, 9, 4, 200, 100, 50);
    setPixel(image, 20, 9, 3, 200, 100, 50);
    const Pixels smoothed = runSmoothHull(image, 20, 20, "5", "1000");
    EXPECT_EQ(pixelAt(smoothed, 20, 9, 3), 0u);
    EXPECT_EQ(pixelAt(smoothed, 20, 9, 9), 0xC86432u);
    EXPECT_EQ(pixelAt(smoothed, 20, 9, 5), 0xC86432u);
    EXPECT_EQ(pixelAt(smoothed, 20, 1, 1), 0u);
}

}  // namespace
}  // namespace oc::testing
