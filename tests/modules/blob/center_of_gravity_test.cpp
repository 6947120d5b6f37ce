/*
 * Checks the Center_of_Gravity catalog module against measurePlainly, which recomputes the biased
 * grey-weighted centroid, the area, the weight and the growing box by direct sums over the whole
 * image. Each test builds a three-byte image, runs a module through run, and reads the results
 * back from the shared variable store under the COG_ names. run sets parameters as text, re-reads
 * them and processes the image once. The module it creates stays alive until TearDown destroys
 * every module. The last test shows that destroying the modules also deletes their published
 * variables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "catalog/factory.h"
#include "core/module_registry.h"
#include "image/markers.h"
#include "vars/variable_store.h"

namespace oc {
namespace {

// Pixels are three bytes each, row-major. gray is the truncated mean of the three bytes, so a
// white pixel gives 765 / 3 = 255 and (90, 90, 90) gives 90.
struct Image {
    int width;
    int height;
    std::vector<unsigned char> pixels;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 3, 0) {}
    void set(int x, int y, unsigned char b, unsigned char g, unsigned char r) {
        unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
        p[0] = b;
        p[1] = g;
        p[2] = r;
    }
    int gray(int x, int y) const {
        const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
        return (p[0] + p[1] + p[2]) / 3;
    }
};

// The measurement written out the plain way: sums over the whole image for every quantity.
struct Expected {
    double x, y;
    int area, weight, half;
};

// Only pixels whose grey is above 0 count toward the area and the moments. The weight is truncated
// to int on return.
Expected measurePlainly(const Image& image, int boxSize) {
    const int w = image.width;
    const int h = image.height;
    // A mass of 128 is placed at the image centre before any pixel is added: 64 x w equals 128 x
    // (w / 2). This pulls every result toward the middle and keeps the weight above zero.
    double weight = 128, mx = 64.0 * w, my = 64.0 * h;
    int area = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (int g = image.gray(x, y); g > 0) {
                weight += g;
                mx += g * x;
                my += g * y;
                ++area;
            }
    const double cx = mx / weight, cy = my / weight;
    // The box is centred on the centroid rounded to the nearest pixel, for example 23.37 becomes
    // 23.
    const int rx = static_cast<int>(cx + 0.5), ry = static_cast<int>(cy + 0.5);
    // S sums every grey value in the rectangle from (0, 0) to (x, y), both ends included. Clamping
    // lets boxes run past the image edge.
    auto sumUpTo = [&](int x, int y) {  // S(x, y) with coordinates clamped into the image
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        long long s = 0;
        for (int j = 0; j <= y; ++j)
            for (int i = 0; i <= x; ++i) s += image.gray(i, j);
        return s;
    };
    // The box must hold a share of the weight. Box size 0 asks for 5 percent, and any other value
    // for boxSize / 10, so 5 asks for half and 10 for all of it. A weight of 383 at box 0 gives
    // trunc(19.15) = 19.
    const double target = std::trunc(weight * (boxSize == 0 ? 0.05 : boxSize / 10.0));
    int r = 1;
    // On images under 4 pixels wide, w / 2 is at most 1, so the half-size stays 1 and no sum is
    // taken.
    if (w / 2 > 1) {
        double sum = 0;
        while (sum < target) {
            // Inclusion-exclusion gives the grey sum of the square (rx - r, rx + r] x (ry - r, ry
            // + r]. The bias 128 is added on top.
            sum = 128.0 + static_cast<double>(sumUpTo(rx + r, ry + r) - sumUpTo(rx - r, ry + r) -
                                              sumUpTo(rx + r, ry - r) + sumUpTo(rx - r, ry - r));
            // r is raised after each measurement, so the loop ends one above the half-size whose
            // sum first reached the target. It also stops when r reaches w / 2.
            if (++r >= w / 2) break;
        }
    }
    return {cx, cy, area, static_cast<int>(weight), r};
}

class CenterOfGravityTest : public ::testing::Test {
protected:
    void TearDown() override { destroyAllModules(); }

    // display_as_annotation is set before the caller's settings so that a test can still override
    // it. process must return 1. The wide buffer takes four bytes per image byte, and the
    // auxiliary buffer matches the image size.
    ModuleCore* run(Image& image, std::initializer_list<std::pair<const char*, const char*>> settings) {
        ModuleCore* module = createCatalogModule("Center_of_Gravity");
        EXPECT_NE(module, nullptr);
        module->setParameter("display_as_annotation", "TRUE");  // measurements leave the image as it was
        for (const auto& [key, value] : settings) module->setParameter(key, value);
        module->loadParameters();
        std::vector<unsigned char> wide(image.pixels.size() * 4);
        std::vector<unsigned char> auxiliary(image.pixels.size());
        EXPECT_EQ(module->process(image.pixels.data(), wide.data(), auxiliary.data(), image.width, image.height, 0), 1);
        return module;
    }
    static Hashtable& store() { return variableStore(); }
    // A COG_X entry that is not Deleted is taken as the sign that the module published its
    // results.
    static bool published() { return store().lookup("COG_X").kind != ValueKind::Deleted; }
};

TEST_F(CenterOfGravityTest, SinglePixelIsPulledTowardTheCenterByTheBias) {
    Image image(100, 100);
    image.set(10, 10, 255, 255, 255);
    // Weight is 128 + 255 = 383, and x is (2550 + 6400) / 383, about 23.37. The y value is the
    // same.
    const double expected = (255.0 * 10 + 64.0 * 100) / 383.0;
    run(image, {{"use_subpixel", "TRUE"}});
    EXPECT_NEAR(store().getFloat("COG_X"), expected, 1e-4);
    EXPECT_NEAR(store().getFloat("COG_Y"), expected, 1e-4);
    // Without use_subpixel, COG_X is written as an Int, rounded: 23.
    run(image, {});
    EXPECT_EQ(store().lookup("COG_X").kind, ValueKind::Int);
    EXPECT_EQ(store().getInt("COG_X"), static_cast<int>(expected + 0.5));
    EXPECT_EQ(store().getInt("COG_AREA"), 1);
    EXPECT_EQ(store().getInt("COG_WEIGHT"), 383);
}

TEST_F(CenterOfGravityTest, MatchesThePlainMeasurementOnVariedImages) {
    // The fixed seed makes the images repeatable. The widths 3, 2 and 1 take the path where the
    // half-size stays 1.
    std::mt19937 random(7);
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{37, 23}, Size{64, 9}, Size{3, 5}, Size{2, 2}, Size{1, 40}}) {
        for (int density : {3, 60}) {
            Image image(size.w, size.h);
            for (int y = 0; y < size.h; ++y)
                for (int x = 0; x < size.w; ++x)
                    if (static_cast<int>(random() % 100) < density)
                        image.set(x, y, random() % 256, random() % 256, random() % 256);
            for (int boxSize : {0, 1, 5, 9, 10}) {
                const Expected e = measurePlainly(image, boxSize);
                // All-black images are checked in the next test.
                if (e.area == 0) continue;
                run(image, {{"box_size", std::to_string(boxSize).c_str()}, {"use_subpixel", "TRUE"}});
                const std::string where = std::to_string(size.w) + "x" + std::to_string(size.h) + " box " + std::to_string(boxSize);
                ASSERT_TRUE(published()) << where;
                EXPECT_NEAR(store().getFloat("COG_X"), e.x, 1e-3) << where;
                EXPECT_NEAR(store().getFloat("COG_Y"), e.y, 1e-3) << where;
                EXPECT_EQ(store().getInt("COG_AREA"), e.area) << where;
                EXPECT_EQ(store().getInt("COG_WEIGHT"), e.weight) << where;
                EXPECT_EQ(store().getInt("COG_BOX_SIZE"), 2 * e.half) << where;
                // Density is the area as a percentage of the (2r)² box. For example, area 1 with r
                // = 2 gives 100 / 16 = 6.25.
                EXPECT_FLOAT_EQ(store().getFloat("COG_DENSITY"), static_cast<float>(e.area * 100.0 / (4.0 * e.half * e.half)));
                const int x = static_cast<int>(e.x + 0.5), y = static_cast<int>(e.y + 0.5), r = e.half;
                std::int32_t corners[9] = {};
                // The array must hold exactly 8 values. Room for 9 shows that nothing more is
                // written.
                ASSERT_EQ(store().getIntArray("COG_BOUNDING_COORDINATES", corners, 9), 8);
                // The corners run top-left, top-right, bottom-right, bottom-left. The right and
                // bottom edges lie one past the box.
                EXPECT_EQ(std::vector<std::int32_t>(corners, corners + 8),
                          (std::vector<std::int32_t>{x - r, y - r, x + r + 1, y - r, x + r + 1, y + r + 1, x - r, y + r + 1}));
            }
        }
    }
}

TEST_F(CenterOfGravityTest, FailedTestsAndBlackImagesDeleteTheResults) {
    Image sparse(100, 100);  // 40 non-black pixels: 0.4 %
    for (int i = 0; i < 40; ++i) sparse.set(i, 50, 90, 90, 90);
    Image fuller = sparse;  // 60 non-black pixels: 0.6 %
    for (int i = 0; i < 20; ++i) fuller.set(i, 51, 90, 90, 90);
    Image black(20, 20);
    Image block(100, 100);  // a full 10 x 10 square: dense inside its box
    for (int y = 45; y < 55; ++y)
        for (int x = 45; x < 55; ++x) block.set(x, y, 200, 200, 200);
    struct Case {
        Image* image;
        const char* threshold;
        const char* density;
        bool published;
    };
    // Threshold 5 lets the 60-pixel image through but not the 40-pixel one, while -1 on both
    // settings publishes even the sparse one. Density 1000 rejects the full square and 5 accepts
    // it. The black image publishes nothing even with both tests off.
    for (const Case& c : {Case{&fuller, "5", "-1", true}, Case{&sparse, "5", "-1", false},
                          Case{&sparse, "-1", "-1", true}, Case{&black, "-1", "-1", false},
                          Case{&block, "-1", "1000", false}, Case{&block, "-1", "5", true}}) {
        // Stale values are stored first, so the check sees them deleted rather than merely never
        // written.
        store().putInt("COG_X", -7);  // an earlier result
        store().putInt("COG_BOX_SIZE", -7);
        run(*c.image, {{"threshold", c.threshold}, {"density", c.density}});
        EXPECT_EQ(published(), c.published) << c.threshold << " " << c.density;
        EXPECT_EQ(store().lookup("COG_BOX_SIZE").kind != ValueKind::Deleted, c.published);
    }
}

TEST_F(CenterOfGravityTest, GraphicsGoIntoTheImageOrIntoTheAnnotation) {
    Image image(60, 60);
    for (int y = 28; y < 32; ++y)
        for (int x = 28; x < 32; ++x) image.set(x, y, 255, 255, 255);
    const Image original = image;
    run(image, {{"show_coord", "FALSE"}, {"display_as_annotation", "FALSE"}});
    const int x = store().getInt("COG_X"), r = store().getInt("COG_BOX_SIZE") / 2;
    const Color blue = indicatorColor(2);
    // The square is symmetric about the diagonal, so COG_Y equals COG_X and x serves for both
    // coordinates of the box's top-left corner.
    const unsigned char* corner = &image.pixels[(static_cast<std::size_t>(x - r) * 60 + (x - r)) * 3];
    EXPECT_EQ((std::vector<int>{corner[0], corner[1], corner[2]}), (std::vector<int>{blue.blue, blue.green, blue.red}));

    Image quiet = original;
    // In the default annotation mode, process leaves the pixels alone and only annotate draws into
    // them.
    ModuleCore* m = run(quiet, {});
    EXPECT_EQ(quiet.pixels, original.pixels);
    std::vector<unsigned char> wide(quiet.pixels.size() * 4);
    m->annotate(quiet.pixels.data(), wide.data(), nullptr, 60, 60, 0);
    EXPECT_NE(quiet.pixels, original.pixels);
}

TEST_F(CenterOfGravityTest, ReleaseDeletesTheVariablesAndTheArrayOutlivesNothing) {
    Image image(30, 30);
    image.set(5, 5, 255, 255, 255);
    run(image, {});
    ASSERT_TRUE(published());
    destroyAllModules();
    EXPECT_FALSE(published());
    EXPECT_EQ(store().lookup("COG_BOUNDING_COORDINATES").kind, ValueKind::Deleted);
}

}  // namespace
}  // namespace oc
