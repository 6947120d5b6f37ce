// The blob filter's criteria rated from the pixels of a named image.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/frame.h"
#include "module_runner.h"
#include "modules/blob/filter/criteria.h"
#include "modules/blob/filter/filter_run.h"
#include "filter_rating.h"
#include "vars/variable_store.h"

namespace oc::blob {
namespace {

using testing::Pixels;

constexpr char kImageName[] = "BlobFilterImageTest";

// A mask of white blobs and the image whose pixels the criteria read, both width x height.
struct Scene {
    int width;
    int height;
    Pixels mask;
    Pixels image;

    Scene(int w, int h)
        : width(w), height(h), mask(static_cast<std::size_t>(w) * h * 3, 0), image(mask.size(), 0) {}

    // Adds a blob covering the w x h rectangle whose first pixel is (x, y).
    void blob(int x, int y, int w, int h) {
        for (int row = y; row < y + h; ++row) {
            for (int column = x; column < x + w; ++column) testing::setPixel(mask, width, column, row, 255, 255, 255);
        }
    }
    void paint(int x, int y, unsigned char b0, unsigned char b1, unsigned char b2) {
        testing::setPixel(image, width, x, y, b0, b1, b2);
    }
    void paint(int x, int y, unsigned char gray) { paint(x, y, gray, gray, gray); }
    // Paints grey levels over a rectangle: grey(column offset, row offset).
    template <class Gray>
    void shade(int x, int y, int w, int h, Gray gray) {
        for (int row = 0; row < h; ++row) {
            for (int column = 0; column < w; ++column) paint(x + column, y + row, gray(column, row));
        }
    }
};

using Parameters = std::vector<std::pair<const char*, std::string>>;

class ImageCriteria : public ::testing::Test {
protected:
    void TearDown() override { storeMarkedImage(kImageName, nullptr, 0, 0); }

    // Labels the scene's mask, stores its image under kImageName and rates the blobs with criterion
    // `id`; returns the weights of the blobs in label order.
    std::vector<float> rate(const Scene& scene, int id, const Parameters& parameters = {}) {
        storeMarkedImage(kImageName, scene.image.data(), scene.width, scene.height);
        start(scene);
        rateAgain(id, parameters);
        return weights();
    }

    void start(const Scene& scene) {
        mask_ = scene.mask;
        EXPECT_TRUE(run_.start(mask_.data(), scene.width, scene.height));
    }

    void rateAgain(int id, const Parameters& parameters) {
        Parameters withImage{{"image", kImageName}};
        withImage.insert(withImage.end(), parameters.begin(), parameters.end());
        testing::rateWith(run_, id, withImage);
    }

    std::vector<float> weights() const { return testing::weightsOf(run_); }

    FilterRun run_;
    Pixels mask_;
};

void expectWeights(const std::vector<float>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5) << "blob " << i;
}

// ---- Exact criteria -----------------------------------------------------------------------------

TEST_F(ImageCriteria, SaturationIsTheMeanRatioOfSpreadToSumAndBlackAddsNothing) {
    Scene scene(6, 3);
    scene.blob(1, 1, 2, 1);
    scene.blob(4, 1, 1, 1);
    scene.paint(1, 1, 0, 0, 0);       // no colour: 0
    scene.paint(2, 1, 50, 100, 150);  // (150 - 50) / (150 + 50) = 0.5
    scene.paint(4, 1, 10, 10, 30);    // 20 / 40 = 0.5
    expectWeights(rate(scene, 120), {0.25, 0.5});
}

TEST_F(ImageCriteria, VariancesUseIntegerGrayLevelsAndIntegerMeans) {
    Scene scene(6, 3);
    scene.blob(1, 1, 3, 1);
    scene.paint(1, 1, 0, 0, 0);
    scene.paint(2, 1, 30, 30, 30);
    scene.paint(3, 1, 100, 100, 101);
    // Greys 0, 30, 100 (301 / 3); mean 130 / 3 = 43; deviations 43 + 13 + 57 = 113.
    expectWeights(rate(scene, 119), {113.0 / (255 * 3)});
    // Bytes 0 and 1 as the greys (113 each); byte 2: 0, 30, 101, mean 43, deviations 43 + 13 + 58.
    expectWeights(rate(scene, 121), {(113.0 + 113.0 + 114.0) / (768 * 3)});
}

// A line of three pixels and a 2 x 2 square, with texture sums worked out pair by pair.
Scene smallTextures() {
    Scene scene(8, 4);
    scene.blob(1, 1, 3, 1);
    scene.paint(1, 1, 0, 0, 0);
    scene.paint(2, 1, 10, 20, 30);  // 60 from its left neighbour
    scene.paint(3, 1, 10, 20, 60);  // 30: R = 90, R / A = 30
    scene.blob(5, 1, 2, 2);
    scene.paint(5, 1, 0);
    scene.paint(6, 1, 10);
    scene.paint(5, 2, 20);
    scene.paint(6, 2, 40);
    // Pairs (grey steps): 10-0, 20-0, 20-10, 40-20, 40-0, 40-10: 130, times 3 bytes: R = 390,
    // R / A = 97 (97.5 unrounded).
    return scene;
}

TEST_F(ImageCriteria, TextureCriteriaOfSmallBlobs) {
    const Scene scene = smallTextures();
    struct Case {
        int id;
        std::vector<double> expected;
    } cases[] = {
        {116, {30.0 / 768, 97.0 / 768}},              // Roughness
        {117, {1 - 30.0 / 768, 1 - 97.0 / 768}},      // Smoothness
        {78, {30.0 / 97.5, 97.0 / 97.5}},             // Roughest: no blob over 64 pixels, scale of all
        {79, {30.0 / 30.0, 30.0 / 97.0}},             // Smoothest: likewise
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        expectWeights(rate(scene, c.id), c.expected);
    }
}

// Two 9 x 8 blobs of column stripes with steps of 10 and 4 grey levels, and a 3-pixel line. A
// stripe blob has 176 pairs across stripes (64 left, 56 up-left, 56 up-right), so R = 528 x step:
// R / A = 73.33 (73) and 29.33 (29); the line has R / A = 30 or, with `roughLine`, 510.
Scene stripes(bool roughLine) {
    Scene scene(25, 10);
    scene.blob(1, 1, 9, 8);
    scene.shade(1, 1, 9, 8, [](int column, int) { return column % 2 == 0 ? 0 : 10; });
    scene.blob(11, 1, 9, 8);
    scene.shade(11, 1, 9, 8, [](int column, int) { return column % 2 == 0 ? 0 : 4; });
    scene.blob(21, 1, 3, 1);
    scene.paint(21, 1, 0);
    if (roughLine) {
        scene.paint(22, 1, 255);  // 765 + 765 = 1530 over 3 pixels
    } else {
        scene.paint(22, 1, 10, 20, 30);
        scene.paint(23, 1, 10, 20, 60);
    }
    return scene;
}

TEST_F(ImageCriteria, RoughestAndSmoothestScaleByTheBlobsOfMoreThan64Pixels) {
    const double rough = 5280.0 / 72;   // 73.33
    const double smooth = 2112.0 / 72;  // 29.33: the smoothest blob's own 29.33 / 29 is held at 1
    expectWeights(rate(stripes(false), 78), {73 / rough, 29 / rough, 30 / rough});
    expectWeights(rate(stripes(false), 79), {smooth / 73, 1.0, smooth / 30});
    // The small line, rougher than every large blob, is held at 1.
    expectWeights(rate(stripes(true), 78), {73 / rough, 29 / rough, 1.0});
    expectWeights(rate(stripes(true), 79), {smooth / 73, 1.0, smooth / 510});
}

TEST_F(ImageCriteria, TextureWeightsStayWithinZeroAndOne) {
    Scene scene(12, 5);
    scene.blob(1, 1, 3, 3);  // checkerboard: 12 pairs of 765, R / A = 1020 (more than 768)
    scene.shade(1, 1, 3, 3, [](int column, int row) { return (column + row) % 2 == 0 ? 0 : 255; });
    scene.blob(6, 1, 5, 3);  // even: R = 0
    scene.shade(6, 1, 5, 3, [](int, int) { return 77; });
    expectWeights(rate(scene, 116), {1.0, 0.0});  // Roughness
    expectWeights(rate(scene, 117), {0.0, 1.0});  // Smoothness
    expectWeights(rate(scene, 79), {0.0, 1.0});   // Smoothest: R / A = 0 is the smoothest there is

    Scene flat(12, 5);
    flat.blob(1, 1, 3, 3);
    flat.blob(6, 1, 5, 3);
    expectWeights(rate(flat, 78), {0.0, 0.0});  // Roughest: nothing is rough
    expectWeights(rate(flat, 79), {1.0, 1.0});
}

// ---- Contrast, gradient, orientation, edge strength and variance --------------------------------

TEST_F(ImageCriteria, ContrastIsTheMeanSquaredGrayStepRelativeToTheBestKeptBlob) {
    Scene scene(12, 3);
    scene.blob(1, 1, 3, 1);  // steps 10 and 30: (100 + 900) / 2 = 500
    scene.paint(2, 1, 10);
    scene.paint(3, 1, 40);
    scene.blob(5, 1, 2, 1);  // step 50: 2500
    scene.paint(6, 1, 50);
    scene.blob(8, 1, 2, 1);  // step 255, but dropped before rating
    scene.paint(9, 1, 255);
    storeMarkedImage(kImageName, scene.image.data(), scene.width, scene.height);
    start(scene);
    const std::uint32_t dropped = run_.blobs()[2];
    run_.drop(dropped);
    const float before = run_.weight(dropped);
    rateAgain(123, {});
    const std::vector<float> after = weights();
    expectWeights({after[0], after[1]}, {0.2, 1.0});
    EXPECT_EQ(after[2], before);
}

TEST_F(ImageCriteria, GradientFollowsTheDirectionOfGrowingBrightness) {
    Scene scene(11, 5);
    scene.blob(1, 1, 4, 3);  // brighter to the right: 30 per column (sum of bytes)
    scene.shade(1, 1, 4, 3, [](int column, int) { return 10 * column; });
    scene.blob(6, 1, 4, 3);  // brighter upwards (larger rows): 60 per row
    scene.shade(6, 1, 4, 3, [](int, int row) { return 20 * row; });
    struct Case {
        int id;
        const char* orientation;
        std::vector<double> expected;
    } cases[] = {
        {80, "0", {1, 0}},   {80, "90", {0, 1}},  {80, "45", {1, 1}},  {80, "180", {0, 0}},
        {118, "0", {1, 0}},  {118, "90", {0, 1}}, {118, "45", {0.5, 1}},  // 30 cos 45 against 60 sin 45
        {118, "270", {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " at " + c.orientation);
        expectWeights(rate(scene, c.id, {{"orientation", c.orientation}}), c.expected);
    }
}

TEST_F(ImageCriteria, OrientationFollowsTheStripesOfTheTexture) {
    Scene scene(19, 7);
    scene.blob(1, 1, 5, 5);  // vertical stripes (steps along x only)
    scene.shade(1, 1, 5, 5, [](int column, int) { return column % 2 * 90; });
    scene.blob(7, 1, 5, 5);  // horizontal stripes
    scene.shade(7, 1, 5, 5, [](int, int row) { return row % 2 * 90; });
    scene.blob(13, 1, 5, 5);  // crossed: steps equally strong along x and y, no dominant direction
    scene.shade(13, 1, 5, 5, [](int column, int row) { return column % 2 * 45 + row % 2 * 45; });
    struct Case {
        int id;
        const char* orientation;
        std::vector<double> expected;
    } cases[] = {
        {122, "90", {1, 0, 0}},   {122, "0", {0, 1, 0}},    {122, "45", {1, 1, 0}},
        {126, "90", {1, 0, 0.5}}, {126, "0", {0, 1, 0.5}},  {126, "45", {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " at " + c.orientation);
        expectWeights(rate(scene, c.id, {{"orientation", c.orientation}}), c.expected);
    }
}

TEST_F(ImageCriteria, EdgeStrengthAndVarianceMeasureTheContrastsAcrossTheEdge) {
    Scene scene(7, 3);
    scene.blob(2, 1, 1, 1);
    scene.paint(2, 1, 200);  // against 0, 100, 0, 100: mean 150, deviation 50
    scene.paint(3, 1, 100);
    scene.paint(2, 2, 100);
    scene.blob(4, 1, 1, 1);
    scene.paint(4, 1, 100);  // against 100, 0, 0, 0: mean 75, deviation sqrt(7500 - 5625)
    expectWeights(rate(scene, 77), {1.0, 0.5});
    expectWeights(rate(scene, 104), {1.0, std::sqrt(1875.0) / 50});
}

TEST_F(ImageCriteria, AverageHistogramFavoursBlobsOfTheCommonColors) {
    Scene scene(12, 3);
    scene.blob(1, 1, 4, 1);  // one bin (levels 192 ... 207)
    for (int x = 1; x <= 4; ++x) scene.paint(x, 1, static_cast<unsigned char>(197 + 2 * x));
    scene.blob(6, 1, 2, 1);  // the same bin
    scene.paint(6, 1, 200);
    scene.paint(7, 1, 200);
    scene.blob(9, 1, 2, 1);  // half that bin, half another
    scene.paint(9, 1, 200);
    scene.paint(10, 1, 50);
    // Average shares: common bin 1 + 1 + 0.5, other bin 0.5; the mixed blob scores (2.5 + 0.5) / 2.
    expectWeights(rate(scene, 145), {1.0, 1.0, 1.5 / 2.5});
}

TEST_F(ImageCriteria, CenterMeanRatioComparesTheCenterWithTheMeanAgainstRatio) {
    Scene scene(13, 7);
    scene.blob(1, 1, 5, 5);  // grey 20 with a 3 x 3 centre of 100: q = 100 / 48.8
    scene.shade(1, 1, 5, 5, [](int column, int row) {
        return column >= 1 && column <= 3 && row >= 1 && row <= 3 ? 100 : 20;
    });
    scene.blob(7, 1, 5, 5);  // even grey: q = 1
    scene.shade(7, 1, 5, 5, [](int, int) { return 80; });
    const double q = 100 / 48.8;
    expectWeights(rate(scene, 127, {{"ratio", "2"}}), {1.0, 0.5 / (2 / q)});
    expectWeights(rate(scene, 127, {{"ratio", "1"}}), {1 / q, 1.0});
}

TEST_F(ImageCriteria, TheModuleKeepsTheBlobsItsImageCriterionRatesBest) {
    Scene scene(8, 3);
    scene.blob(1, 1, 2, 1);
    scene.paint(1, 1, 0, 0, 255);  // fully saturated: weight 1
    scene.paint(2, 1, 0, 0, 255);
    scene.blob(4, 1, 2, 1);
    scene.paint(4, 1, 90, 90, 90);  // grey: weight 0
    scene.paint(5, 1, 90, 90, 90);
    storeMarkedImage(kImageName, scene.image.data(), scene.width, scene.height);
    testing::ModuleRunner module(modules::BlobFilterCoreDefinition, "Blob_Filter");
    module.set("filters/tab/filter/filter_id", 120);
    module.set("filters/tab/filter/image", kImageName);
    Pixels mask = scene.mask;
    EXPECT_EQ(module.run(mask, scene.width, scene.height), 1);
    EXPECT_EQ(testing::variableInt("BLOB_COUNT"), 1);
    EXPECT_NE(testing::pixelAt(mask, scene.width, 1, 1), 0u);
    EXPECT_EQ(testing::pixelAt(mask, scene.width, 4, 1), 0u);
}

// ---- A missing image or one of another size -----------------------------------------------------

TEST_F(ImageCriteria, AnImageOfAnotherSizeIsReportedOncePerModuleAndRatesNothing) {
    struct Case {
        int id;
        const char* subject;
        const char* dimension;
    } cases[] = {
        {104, "edge variance", "dimension"},  {77, "edge strength", "dimension"},
        {78, "texture", "dimension"},         {116, "texture", "dimension"},
        {79, "texture", "dimension"},         {117, "texture", "dimension"},
        {80, "gradient", "dimension"},        {118, "gradient", "dimension"},
        {119, "variance", "dimension"},       {120, "saturation", "dimension"},
        {121, "color variance", "dimension"}, {127, "center-mean-ratio", "dimension"},
        {122, "texture", "dimention"},        {126, "texture", "dimention"},
        {123, "texture contrast", "dimension"}, {145, "color histgram", "dimension"},
    };
    Scene scene(6, 4);
    scene.blob(1, 1, 2, 2);
    scene.shade(1, 1, 2, 2, [](int column, int row) { return 40 * column + 90 * row; });
    const Scene smaller(5, 4);
    auto systemError = [] {
        char text[512] = {};
        variableStore().getText("SYSTEM_ERROR", text, sizeof text);
        return std::string(text);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        testing::ModuleRunner module(modules::BlobFilterCoreDefinition, "Blob_Filter");
        run_.setReporter(&module.module());
        storeMarkedImage(kImageName, smaller.image.data(), smaller.width, smaller.height);
        start(scene);
        const std::vector<float> before = weights();
        publishText("SYSTEM_ERROR", "");
        rateAgain(c.id, {});
        EXPECT_EQ(weights(), before);
        EXPECT_EQ(systemError(), std::string("Error - The specified image's ") + c.dimension + " used to calculate " +
                                     c.subject + " is not the same as the current image!");

        publishText("SYSTEM_ERROR", "");
        rateAgain(c.id, {});
        EXPECT_EQ(systemError(), "");

        storeMarkedImage(kImageName, nullptr, 0, 0);  // absent: rates nothing either
        rateAgain(c.id, {});
        EXPECT_EQ(weights(), before);
        run_.setReporter(nullptr);
    }
}

}  // namespace
}  // namespace oc::blob
