// RGB_Math, Normalize_Color, Color_Depth, Normalize, Pseudo_Color, Color_Banding, Flood_Fill,
// Bayer_Filter, Skin and Green_Screen on small fixtures, and every colour tool on bad settings and tiny images.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/marked_images.h"
#include "modules/blob/labeling.h"
#include "modules/blob/module_runner.h"
#include "modules/sample_photo.h"

namespace oc::testing {
namespace {

// Packs bytes 0, 1, 2 the way pixelAt reports them.
constexpr std::uint32_t px(unsigned b0, unsigned b1, unsigned b2) { return b0 << 16 | b1 << 8 | b2; }
// Repeats one value in all three bytes, so gray(100) packs as px(100, 100, 100) and passes
// unchanged through any rule that treats the channels alike.
constexpr std::uint32_t gray(unsigned v) { return px(v, v, v); }

// Unpacks each pixel into three bytes in the order byte 0, byte 1, byte 2 (bits 16 to 23 first),
// the inverse of px; px(30, 100, 200) becomes the bytes 30, 100, 200, and each cast keeps only the
// low 8 bits of its field.
Pixels imageOf(const std::vector<std::uint32_t>& pixels) {
    Pixels image;
    for (const std::uint32_t p : pixels) {
        image.push_back(static_cast<unsigned char>(p >> 16));
        image.push_back(static_cast<unsigned char>(p >> 8));
        image.push_back(static_cast<unsigned char>(p));
    }
    return image;
}

// Reads the bytes back three at a time, giving pixelAt a width of 1 and the running pixel index,
// so any width x height layout comes back in raster order; the i + 2 < size test stops before an
// incomplete trailing triple.
std::vector<std::uint32_t> pixelsOf(const Pixels& image) {
    std::vector<std::uint32_t> pixels;
    for (std::size_t i = 0; i + 2 < image.size(); i += 3) pixels.push_back(pixelAt(image, 1, 0, static_cast<int>(i / 3)));
    return pixels;
}

// Runs `runner` on the pixels laid out as width x (size / width) and returns them in raster order.
std::vector<std::uint32_t> runOn(ModuleRunner& runner, const std::vector<std::uint32_t>& pixels, int width = 0) {
    // A width of 0 means a single row holding every pixel, the layout most of the one-row fixtures
    // below use.
    if (width == 0) width = static_cast<int>(pixels.size());
    Pixels image = imageOf(pixels);
    // The height is the pixel count divided by the width, so callers pass counts that are
    // multiples of the width (8 pixels at width 4 give 2 rows); every tool in this file is
    // expected to report 1.
    EXPECT_EQ(runner.run(image, width, static_cast<int>(pixels.size()) / width), 1);
    return pixelsOf(image);
}

using Settings = std::vector<std::pair<const char*, std::string>>;

// Settings are applied in list order, so a key listed twice ends with its last value; each value
// reaches the runner as a C string owned by `settings`.
void apply(ModuleRunner& runner, const Settings& settings) {
    for (const auto& [key, value] : settings) runner.set(key, value.c_str());
}

// Red 200 (byte 2), green 100, blue 30.
TEST(RgbMathTest, CombinesTwoChannelsIntoGray) {
    // One list of settings and the single grey it must produce from the pixel px(30, 100, 200).
    struct Case {
        Settings settings;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {{}, gray(100)},  // Red - Green
        {{{"second_channel", "2"}, {"operation", "0"}}, gray(230)},
        {{{"operation", "0"}}, gray(255)},  // 300 clamped
        {{{"operation", "2"}}, gray(78)},   // 200 x 100 / 255
        {{{"first_channel", "2"}, {"operation", "3"}}, gray(76)},  // 30 x 255 / 100
        {{{"first_channel", "1"}, {"second_channel", "0"}, {"operation", "4"}}, gray(100)},
        {{{"second_channel", "2"}, {"operation", "5"}}, gray(30)},
        {{{"second_channel", "2"}, {"operation", "6"}}, gray(200)},
        {{{"scale", "0.5"}, {"offset", "10"}}, gray(60)},
        {{{"first_channel", "1"}, {"second_channel", "0"}, {"scale", "0.5"}, {"offset", "10"}}, gray(0)},  // -40
        {{{"scale", "500"}, {"offset", "-300"}}, gray(255)},  // 100 x 100 - 255 (both clamped), then clamped
    };
    // A fresh runner per case keeps settings from earlier cases out, since every unset key must
    // fall back to its default (the empty list gives red minus green, 200 - 100 = 100).
    for (const Case& c : cases) {
        ModuleRunner math{modules::RGBMathCoreDefinition, "RGB_Math"};
        apply(math, c.settings);
        // With blue 30 in byte 0 and green 100 in byte 1, the case with second_channel 2 and
        // operation 0 gives 200 + 30 = 230, which ties channel 2 to byte 0.
        EXPECT_EQ(runOn(math, {px(30, 100, 200)}), std::vector<std::uint32_t>{c.expected});
    }
    // Division by 0: 255, or 0 when both are 0.
    ModuleRunner math{modules::RGBMathCoreDefinition, "RGB_Math"};
    // Operation 3 divides the first channel by the default second one, green, which is 0 in both
    // pixels: red 50 over 0 saturates to 255, and 0 over 0 gives black.
    math.set("operation", 3);
    EXPECT_EQ(runOn(math, {px(0, 0, 50), px(0, 0, 0)}), (std::vector<std::uint32_t>{gray(255), gray(0)}));
}

TEST(NormalizeColorTest, ScalesEveryPixelToTheBrightness) {
    // One runner serves the whole test, so the settings changed below carry over to every later
    // run.
    ModuleRunner normalize{modules::ColorNormalizeCoreDefinition, "Normalize_Color"};
    // Means 110, 85 (255 x 128 / 85 = 384 is clamped), 5 (below the dark threshold 10), 0 and 60.
    const std::vector<std::uint32_t> input = {px(30, 100, 200), px(0, 0, 255), gray(5), gray(0), gray(60)};
    // Each pixel is scaled by 128 over its own mean and truncated: 30 x 128 / 110 = 34.9 gives 34,
    // 200 x 128 / 110 = 232.7 gives 232, and the grey 60 becomes exactly 128.
    EXPECT_EQ(runOn(normalize, input),
              (std::vector<std::uint32_t>{px(34, 116, 232), px(0, 0, 255), 0, 0, gray(128)}));
    normalize.set("brightness", "300");  // clamped to 255
    normalize.set("dark_threshold", "abc");
    // With these settings the grey 5 scales to 255, so the unparsable threshold no longer turns a
    // mean of 5 black, while a mean of 0 still gives black.
    EXPECT_EQ(runOn(normalize, {gray(5), gray(0)}), (std::vector<std::uint32_t>{gray(255), 0}));
}

TEST(ColorDepthTest, KeepsEvenlySpreadLevelsOfTheChosenChannels) {
    ModuleRunner depth{modules::ColorDepthCoreDefinition, "Color_Depth"};
    depth.set("bits", "2");  // levels 0, 85, 170, 255
    // Two bits give four levels 85 apart and each value goes to the nearest: 42 / 85 = 0.49 drops
    // to 0, 43 / 85 = 0.51 rises to 85, 100 gives 85 and 200 (2.35 steps) gives 170.
    EXPECT_EQ(runOn(depth, {gray(42), gray(43), gray(100), gray(200), gray(255)}),
              (std::vector<std::uint32_t>{0, gray(85), gray(85), gray(170), gray(255)}));
    depth.set("channels", 1);  // red only: byte 2
    // Only byte 2 is quantised (100 to 85) while bytes 0 and 1 keep 100, so the channel value 1
    // selects red alone.
    EXPECT_EQ(runOn(depth, {gray(100)}), std::vector<std::uint32_t>{px(100, 100, 85)});
    depth.set("bits", "8");
    depth.set("channels", 7);
    // With 8 bits every value is its own level, so even with all channels chosen px(1, 2, 3) comes
    // back as it was.
    EXPECT_EQ(runOn(depth, {px(1, 2, 3)}), std::vector<std::uint32_t>{px(1, 2, 3)});
}

// One bit with dithering on grey 100: 0 (error 100 -> +43 right), 255 (error -112 -> -49 right),
// 0 (error 51 -> +22), 0; in a 2 x 2 image the second row gets 100 + (500 - 336) / 16 = 110 -> 0 and
// 100 + (100 - 560 + 770) / 16 = 119 -> 0.
TEST(ColorDepthTest, DitheringDiffusesTheRoundingErrors) {
    ModuleRunner depth{modules::ColorDepthCoreDefinition, "Color_Depth"};
    depth.set("bits", "1");
    depth.set("dither", 1);
    // In a single row of four the error only moves right, giving the sequence traced in the
    // comment above the test.
    EXPECT_EQ(runOn(depth, {gray(100), gray(100), gray(100), gray(100)}),
              (std::vector<std::uint32_t>{0, gray(255), 0, 0}));
    // The same greys laid out 2 x 2 must still give 0, 255, 0, 0, which checks the error passed
    // down to the second row, where 110 and 119 stay below the midpoint.
    EXPECT_EQ(runOn(depth, {gray(100), gray(100), gray(100), gray(100)}, 2),
              (std::vector<std::uint32_t>{0, gray(255), 0, 0}));
    depth.set("dither", 0);
    // Without dithering each value rounds on its own: 100 lies nearer 0 and 128 nearer 255, so the
    // cut falls between them.
    EXPECT_EQ(runOn(depth, {gray(100), gray(128)}), (std::vector<std::uint32_t>{0, gray(255)}));
}

TEST(NormalizeTest, StretchesTogetherOrEachChannel) {
    ModuleRunner normalize{modules::NormalizeCoreDefinition, "Normalize"};
    const std::vector<std::uint32_t> input = {px(50, 100, 150), gray(100), px(150, 50, 50)};
    // Stretching all bytes together uses the overall minimum 50 and maximum 150, so v becomes (v -
    // 50) x 255 / 100 truncated: 100 gives 127.5, kept as 127.
    EXPECT_EQ(runOn(normalize, input), (std::vector<std::uint32_t>{px(0, 127, 255), gray(127), px(255, 0, 0)}));
    // Channel value 1 stretches each byte over its own range: byte 1 spans 50 to 100, so its 100s
    // become 255, and byte 2 spans 50 to 150, so its 100 becomes 127.
    normalize.set("channels", 1);
    EXPECT_EQ(runOn(normalize, input), (std::vector<std::uint32_t>{px(0, 255, 255), px(127, 255, 127), px(255, 0, 0)}));
    // A flat image has nothing to stretch.
    EXPECT_EQ(runOn(normalize, {gray(77), gray(77)}), (std::vector<std::uint32_t>{gray(77), gray(77)}));
}

// Greys 0, 10, ..., 90: 10% of the 30 values are the three bytes of one pixel, so l = 10 and h = 80.
TEST(NormalizeTest, ClipsTheStatedShareOfDarkAndBrightValues) {
    ModuleRunner normalize{modules::NormalizeCoreDefinition, "Normalize"};
    normalize.set("low_clip", "10");
    // Both ends clip 10 %, once written as an integer and once with a decimal point, and the
    // expected values below need both spellings read as the same share.
    normalize.set("high_clip", "10.0");
    std::vector<std::uint32_t> input;
    for (unsigned v = 0; v < 100; v += 10) input.push_back(gray(v));
    const std::vector<std::uint32_t> out = runOn(normalize, input);
    // Values map by (v - 10) x 255 / 70, truncated and clamped: 20 gives 36.4 and so 36, 50 gives
    // 145.7 and so 145, 0 and 10 give 0, and 80 and 90 give 255.
    const std::pair<int, unsigned> expected[] = {{0, 0}, {1, 0}, {2, 36}, {5, 145}, {8, 255}, {9, 255}};
    for (const auto& [index, value] : expected) EXPECT_EQ(out[index], gray(value)) << index;
}

TEST(PseudoColorTest, PaintsTheMeanLevelOnTheScale) {
    struct Case {
        Settings settings;
        std::vector<std::uint32_t> input, expected;
    };
    // Bytes run blue, green, red, so px(255, 0, 0) is blue; #102030 is red 16, green 32, blue 48,
    // and at 51 (a fifth of the way to blue) the values round to nearest: 12.8 to 13, 25.6 to 26,
    // 89.4 to 89. With an unparsable start and an empty end the ends come out black and white.
    const Case cases[] = {
        // Rainbow: blue, green, red.
        {{}, {gray(0), gray(128), gray(255)}, {px(255, 0, 0), px(0, 255, 0), px(0, 0, 255)}},
        {{{"reverse", "1"}}, {gray(0), gray(255)}, {px(0, 0, 255), px(255, 0, 0)}},
        // Heat: black, red (85), yellow (170), white; 42 is 255 x 42 / 85 = 126 red.
        {{{"palette", "1"}}, {gray(0), gray(42), gray(85), gray(170), gray(255)},
         {0, px(0, 0, 126), px(0, 0, 255), px(0, 255, 255), gray(255)}},
        {{{"palette", "2"}}, {gray(0), gray(255)}, {px(128, 0, 0), px(0, 0, 128)}},
        // Custom from #102030 to blue; at 51 red 16 - 3, green 32 - 6, blue 48 + 41.
        {{{"palette", "4"}, {"start_color", "#102030"}, {"end_color", "blue"}}, {gray(0), gray(51), gray(255)},
         {px(0x30, 0x20, 0x10), px(89, 26, 13), px(255, 0, 0)}},
        {{{"palette", "4"}, {"start_color", "nonsense"}, {"end_color", ""}}, {gray(0), gray(255)}, {0, gray(255)}},
    };
    for (const Case& c : cases) {
        // A new runner per case, so the palette and reverse settings of one case cannot reach the
        // next.
        ModuleRunner pseudo{modules::PseudoColorCoreDefinition, "Pseudo_Color"};
        apply(pseudo, c.settings);
        EXPECT_EQ(runOn(pseudo, c.input), c.expected);
    }
}

TEST(ColorBandingTest, PaintsEqualBandsOfTheChosenValue) {
    struct Case {
        Settings settings;
        std::vector<std::uint32_t> input, expected;
    };
    // The band is v x bands / 256 truncated: 63 gives 0.98 and so band 0, 64 gives exactly 1, 200
    // gives 3.1 and so band 3, and palette 1 spreads four bands over the greys 0, 85, 170, 255.
    // One band is raised to two, cut at 128, so 127 takes the start of the default scale (blue)
    // and 128 its end (red); in the last case the chosen value of px(100, 255, 255) falls in band
    // 1, painted as the heat colour for 85, pure red.
    const Case cases[] = {
        {{{"bands", "4"}, {"palette", "1"}}, {gray(63), gray(64), gray(128), gray(200)},
         {0, gray(85), gray(170), gray(255)}},
        // Red (byte 2) 100 is band 1 of 4, 10 band 0.
        {{{"bands", "4"}, {"palette", "3"}, {"channel", "1"}}, {px(0, 0, 100), px(255, 255, 10)}, {gray(255), 0}},
        {{{"bands", "1"}}, {gray(127), gray(128)}, {px(255, 0, 0), px(0, 0, 255)}},  // clamped to 2 bands
        {{{"bands", "4"}, {"palette", "2"}, {"channel", "3"}}, {px(100, 255, 255)}, {px(0, 0, 255)}},  // heat 85
    };
    for (const Case& c : cases) {
        ModuleRunner banding{modules::ColorBandingCoreDefinition, "Color_Banding"};
        apply(banding, c.settings);
        EXPECT_EQ(runOn(banding, c.input), c.expected);
    }
}

// Each TEST_F builds a new fixture, so every test starts with a fresh runner on default settings
// and the same 5 x 4 grid.
class FloodFillTest : public ::testing::Test {
protected:
    // 5 x 4 greys; the 100s (and the 105) form one area through 8 neighbours, 112 lies beside it.
    const std::vector<unsigned> levels = {100, 100, 200, 100, 100,  //
                                          100, 200, 100, 200, 105,  //
                                          200, 100, 100, 100, 200,  //
                                          100, 100, 200, 112, 100};
    // Rebuilds the grey image from `levels` on every call, so each run gets a fresh copy to fill
    // and a second copy to compare against.
    std::vector<std::uint32_t> input() const {
        std::vector<std::uint32_t> pixels;
        for (const unsigned v : levels) pixels.push_back(gray(v));
        return pixels;
    }
    ModuleRunner fill{modules::FloodFillCoreDefinition, "Flood_Fill"};
};

TEST_F(FloodFillTest, FillsTheConnectedAreaNearTheSeedColour) {
    // The blue fill sets byte 0 to 255 and the others to 0, which is how painted pixels are
    // recognised below.
    fill.set("fill_color", "blue");
    struct Case {
        const char* x;
        const char* y;
        const char* tolerance;
        int connectivity;
        int filled;
    };
    // Tolerance is measured from the seed's colour and is inclusive: from (2, 2) with 4
    // neighbours, 12 takes the 112 at (3, 3) and through it the 100 at (4, 3), giving 8, while 11
    // loses both, giving 6. From (0, 0) with 8 neighbours the twelve 100s and the 105 join through
    // diagonals, 13; tolerance 0 from the 200 at (2, 0) keeps only the seed, and 300 takes all 20.
    const Case cases[] = {{"0", "0", "10", 4, 3}, {"0", "0", "10", 8, 13}, {"2", "2", "12", 4, 8},
                          {"2", "2", "11", 4, 6}, {"2", "0", "0", 4, 1},   {"0", "0", "300", 8, 20}};
    for (const Case& c : cases) {
        // Labels failures with the seed and tolerance of the failing case.
        SCOPED_TRACE(std::string(c.x) + "," + c.y + " tolerance " + c.tolerance);
        fill.set("x", c.x);
        fill.set("y", c.y);
        fill.set("tolerance", c.tolerance);
        fill.set("connectivity", c.connectivity);
        const std::vector<std::uint32_t> out = runOn(fill, input(), 5);
        // The count the tool stores must agree with the pixels counted as painted below.
        EXPECT_EQ(variableInt("FILLED_PIXELS"), c.filled);
        int painted = 0;
        // Every pixel not painted must keep its own grey, so a fill spilling onto pixels outside
        // the area, even in another colour, fails here.
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (out[i] == px(255, 0, 0)) {
                ++painted;
            } else {
                EXPECT_EQ(out[i], gray(levels[i])) << i;
            }
        }
        EXPECT_EQ(painted, c.filled);
    }
    // The 4-connected fill from (0, 0) is exactly the top-left corner.
    fill.set("x", "0");
    fill.set("y", "0");
    fill.set("tolerance", "10");
    fill.set("connectivity", 4);
    const std::vector<std::uint32_t> out = runOn(fill, input(), 5);
    // Indices 0, 1 and 5 are (0, 0), (1, 0) and (0, 1) in the 5-wide grid; the 100 at (2, 1)
    // touches (1, 0) only diagonally and so stays out.
    for (const int i : {0, 1, 5}) EXPECT_EQ(out[i], px(255, 0, 0)) << i;
}

TEST_F(FloodFillTest, SeedsOutsideFillNothingAndBadListsChangeNothing) {
    // Seeds at x -1 or 5 and y 4 or -7 lie just past or far past the 5 x 4 image, and "abc" with
    // "99999" cannot give a seed inside it either.
    for (const auto& [x, y] : {std::pair{"-1", "0"}, {"5", "0"}, {"0", "4"}, {"0", "-7"}, {"abc", "99999"}}) {
        // Storing 77 first proves that the run writes FILLED_PIXELS itself: a seed off the image
        // must leave the image as it is and store 0.
        variableStore().putInt("FILLED_PIXELS", 77);
        fill.set("x", x);
        fill.set("y", y);
        EXPECT_EQ(runOn(fill, input(), 5), input()) << x << "," << y;
        EXPECT_EQ(variableInt("FILLED_PIXELS"), 0) << x << "," << y;
    }
    // These connectivity values leave the image unchanged and, unlike a seed off the image, leave
    // FILLED_PIXELS at the 77 stored before the run.
    for (const int connectivity : {0, 6, -4, 1 << 30}) {
        variableStore().putInt("FILLED_PIXELS", 77);
        fill.set("x", "0");
        fill.set("y", "0");
        fill.set("connectivity", connectivity);
        EXPECT_EQ(runOn(fill, input(), 5), input());
        EXPECT_EQ(variableInt("FILLED_PIXELS"), 77);
    }
}

// The fill written plainly: a breadth-first search from the seed over 4 or 8 neighbours.
std::pair<Pixels, int> plainFill(Pixels image, int width, int height, int seedX, int seedY, int tolerance,
                                 int connectivity) {
    // Seed index in raster order; the caller keeps the seed inside the image, since nothing here
    // checks its bounds.
    const std::size_t seed = static_cast<std::size_t>(seedY) * width + seedX;
    // A copy of the seed's three bytes, the reference every neighbour is compared with.
    const Pixels seedColor(image.begin() + 3 * seed, image.begin() + 3 * seed + 3);
    // A pixel counts as similar when each of its bytes is within `tolerance` of the seed's,
    // inclusive; the bytes promote to int, so the difference may go negative before abs, and
    // painting waits until after the search, so every test sees the original bytes.
    const auto similar = [&](std::size_t i) {
        for (int k = 0; k < 3; ++k) {
            if (std::abs(image[3 * i + k] - seedColor[k]) > tolerance) return false;
        }
        return true;
    };
    // Marks pixels already queued, so each pixel enters the queue at most once.
    std::vector<bool> reached(static_cast<std::size_t>(width) * height);
    std::vector<std::size_t> queue = {seed};
    reached[seed] = true;
    // The vector doubles as the queue: `next` walks it while new pixels are appended, which gives
    // breadth-first order without removing anything.
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const int x = static_cast<int>(queue[next] % width), y = static_cast<int>(queue[next] / width);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                // Skips the centre and, for 4-connectivity, the four diagonal steps; every other
                // connectivity value searches all 8 neighbours here.
                if ((dx == 0 && dy == 0) || (connectivity == 4 && dx != 0 && dy != 0)) continue;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                const std::size_t n = static_cast<std::size_t>(ny) * width + nx;
                if (reached[n] || !similar(n)) continue;
                reached[n] = true;
                queue.push_back(n);
            }
        }
    }
    // Paints every reached pixel, the seed included, with the bytes 0, 255, 0 of the "green" fill
    // set by the test, and reports the queue length as the count.
    for (const std::size_t i : queue) {
        image[3 * i] = 0;
        image[3 * i + 1] = 255;
        image[3 * i + 2] = 0;
    }
    return {image, static_cast<int>(queue.size())};
}

TEST_F(FloodFillTest, ScanlineFillEqualsThePlainSearch) {
    // A fixed seed makes the images, seed points and tolerances the same on every run, so a
    // failure repeats.
    std::mt19937 random(21);
    std::vector<std::tuple<int, int, Pixels>> images;
    // The sizes include a single pixel, a single column and a single row, where a scanline fill
    // has no row above or below, or runs only one pixel long.
    for (const auto& [width, height] : {std::pair{1, 1}, {1, 9}, {9, 1}, {5, 5}, {31, 17}, {64, 40}}) {
        Pixels image(static_cast<std::size_t>(width) * height * 3);
        // Bytes take only 0, 20 or 40, so neighbours often match and fills grow into large,
        // irregular areas with holes.
        for (unsigned char& b : image) b = static_cast<unsigned char>(random() % 3 * 20);  // few levels: large areas
        images.emplace_back(width, height, image);
    }
    const Photo photo = samplePhoto();
    images.emplace_back(photo.width, photo.height, photo.pixels);
    fill.set("fill_color", "green");
    for (const auto& [width, height, input] : images) {
        // Tolerances run 0, 9, ..., 45 and connectivity alternates 4 (even rounds) and 8;
        // differences of 20 are first reached at 27 and of 40 at 45.
        for (int round = 0; round < 6; ++round) {
            const int x = static_cast<int>(random() % width), y = static_cast<int>(random() % height);
            const int tolerance = round * 9, connectivity = round % 2 == 0 ? 4 : 8;
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " seed " + std::to_string(x) + "," +
                         std::to_string(y) + " tolerance " + std::to_string(tolerance) + " " + std::to_string(connectivity));
            fill.set("x", std::to_string(x).c_str());
            fill.set("y", std::to_string(y).c_str());
            fill.set("tolerance", std::to_string(tolerance).c_str());
            fill.set("connectivity", connectivity);
            // Every round fills a copy, so `input` stays the untouched start for the plain search
            // as well.
            Pixels image = input;
            fill.run(image, width, height);
            const auto [expected, count] = plainFill(input, width, height, x, y, tolerance, connectivity);
            EXPECT_TRUE(image == expected);
            EXPECT_EQ(variableInt("FILLED_PIXELS"), count);
        }
    }
}

// A 4 x 2 mosaic RGGB / GBGB with raw values 10 20 30 40 / 50 60 70 80 in green (byte 1).
TEST(BayerFilterTest, FillsTheMissingColoursByMethod) {
    const std::vector<std::uint32_t> raw = {gray(10), gray(20), gray(30), gray(40),
                                            gray(50), gray(60), gray(70), gray(80)};
    struct Case {
        int method;
        std::vector<std::pair<int, std::uint32_t>> expected;  // index, bytes blue green red
    };
    // For method 1 at index 0 (red 10) the mirrored window finds blue only at (1, 1), 60, and
    // green 20, 50, 20, 50, averaging 35. Method 0 takes the first match in window order: green 20
    // from (1, 0) at index 0, and at index 5 (blue 60) green 70 from (2, 1) and red 30 mirrored
    // from (2, 2). Method 2 at index 5 sees 50 against 70 across and 20 against 20 along, so it
    // takes the flat pair: green 20.
    const Case cases[] = {
        {1, {{0, px(60, 35, 10)}, {1, px(60, 20, 20)}, {3, px(80, 40, 30)}, {5, px(60, 40, 20)}}},
        {0, {{0, px(60, 20, 10)}, {5, px(60, 70, 30)}}},
        {2, {{0, px(60, 35, 10)}, {5, px(60, 20, 20)}}},
    };
    for (const Case& c : cases) {
        // A new runner per case, so only the method differs between them.
        ModuleRunner bayer{modules::BayerCoreDefinition, "Bayer_Filter"};
        bayer.set("method", c.method);
        const std::vector<std::uint32_t> out = runOn(bayer, raw, 4);
        for (const auto& [index, expected] : c.expected) EXPECT_EQ(out[index], expected) << c.method << " " << index;
    }
    // BGGR reads the first pixel as blue; the raw value in byte 2 with source Red.
    ModuleRunner bayer{modules::BayerCoreDefinition, "Bayer_Filter"};
    bayer.set("pattern", 3);
    bayer.set("source_channel", 0);
    // Pattern 3 puts blue at (0, 0) and source 0 reads byte 2, so blue is 10, green averages 20,
    // 50, 20, 50 to 35, and red is the 60 at (1, 1).
    const std::vector<std::uint32_t> out = runOn(bayer, {px(0, 0, 10), px(0, 0, 20), px(0, 0, 50), px(0, 0, 60)}, 2);
    EXPECT_EQ(out[0], px(10, 35, 60));
    // One pixel: blue only, the other colours 0.
    EXPECT_EQ(runOn(bayer, {px(1, 2, 9)}), std::vector<std::uint32_t>{px(9, 0, 0)});
}

// Bytes blue, green, red: (120, 150, 200) is skin by every method; (200, 150, 120) is blue-ish.
TEST(SkinTest, FindsSkinByMethodAndSensitivity) {
    struct Case {
        Settings settings;
        std::vector<std::uint32_t> input;
        std::vector<bool> skin;
    };
    const Case cases[] = {
        {{}, {px(120, 150, 200), px(200, 150, 120), gray(128), px(100, 120, 180)}, {true, false, false, true}},
        // Sensitivity 0 doubles the RGB limits (R above 190), 100 lowers them to two thirds.
        {{{"sensitivity", "0"}}, {px(120, 150, 200), px(100, 120, 180)}, {true, false}},
        {{{"sensitivity", "100"}}, {px(30, 60, 80), px(30, 60, 80)}, {true, true}},
        {{{"sensitivity", "50"}}, {px(30, 60, 80)}, {false}},
        {{{"method", "1"}}, {px(120, 150, 200), px(0, 255, 0)}, {true, false}},
        {{{"method", "2"}}, {px(120, 150, 200), px(255, 0, 0), px(20, 30, 40)}, {true, false, false}},
    };
    // A new runner per case, so method and sensitivity return to their defaults.
    for (const Case& c : cases) {
        ModuleRunner skin{modules::SkinCoreDefinition, "Skin"};
        apply(skin, c.settings);
        const std::vector<std::uint32_t> out = runOn(skin, c.input);
        int count = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            // Skin pixels become white and all others black in the default result.
            EXPECT_EQ(out[i], c.skin[i] ? gray(255) : 0u) << i;
            // Adds the bool as 0 or 1, counting the pixels expected to be skin.
            count += c.skin[i];
        }
        const float percent = variableStore().getFloat("SKIN_PERCENT");
        // SKIN_PERCENT is the skin share in percent of all pixels, e.g. 2 of 4 give 50.
        EXPECT_FLOAT_EQ(percent, 100.0f * static_cast<float>(count) / static_cast<float>(out.size()));
    }
    ModuleRunner skin{modules::SkinCoreDefinition, "Skin"};
    const std::vector<std::uint32_t> input = {px(120, 150, 200), px(200, 150, 120)};
    // Result type 1 keeps the original colour of skin pixels and blacks out the rest; type 2 below
    // does the reverse.
    skin.set("result_type", 1);
    EXPECT_EQ(runOn(skin, input), (std::vector<std::uint32_t>{input[0], 0}));
    skin.set("result_type", 2);
    EXPECT_EQ(runOn(skin, input), (std::vector<std::uint32_t>{0, input[1]}));
}

// Key green, tolerance 60, softness 20: differences 0 and 55 are backdrop, 75 is blended 15/20
// with the background, 200 is kept.
TEST(GreenScreenTest, ReplacesTheBackdropAndBlendsTheSoftEdge) {
    // The distance to the key is the largest byte difference: px(50, 200, 40) differs by 50, 55
    // and 40, so 55, and px(30, 180, 70) by 30, 75 and 70, so 75.
    const std::vector<std::uint32_t> input = {px(0, 255, 0), px(50, 200, 40), px(30, 180, 70), px(200, 100, 50)};
    ModuleRunner screen{modules::GreenScreenCoreDefinition, "Green_Screen"};
    // 75 lies 15 past the tolerance 60 within a softness of 20, so the pixel keeps 15/20 of itself
    // over the black background: 30 x 0.75 = 22.5 gives 22, 180 gives 135, 70 x 0.75 = 52.5 gives
    // 52.
    EXPECT_EQ(runOn(screen, input), (std::vector<std::uint32_t>{0, 0, px(22, 135, 52), input[3]}));
    screen.set("spill_removal", 1);  // green lowered to the larger of red and blue
    // Spill removal first lowers green to 70, the larger of 30 and 70, so the blend then gives 52
    // for it too.
    EXPECT_EQ(runOn(screen, input), (std::vector<std::uint32_t>{0, 0, px(22, 52, 52), input[3]}));
    screen.set("spill_removal", 0);
    const Pixels background = filledImage(4, 1, 9, 8, 7);
    markedImageStore().put("green_screen_backdrop", background.data(), 4, 1);
    screen.set("background_image", "green_screen_backdrop");
    // The backdrop pixels take the stored bytes 9, 8, 7, and the edge pixel mixes in a quarter of
    // them: 22.5 + 2.25 gives 24, 135 + 2 gives 137, 52.5 + 1.75 gives 54.
    EXPECT_EQ(runOn(screen, input), (std::vector<std::uint32_t>{px(9, 8, 7), px(9, 8, 7), px(24, 137, 54), input[3]}));
    // A stored image of another size is not used.
    EXPECT_EQ(runOn(screen, {input[0], input[1]}), (std::vector<std::uint32_t>{0, 0}));
    // Removing the stored image and clearing its name brings back the black background.
    markedImageStore().remove("green_screen_backdrop");
    screen.set("background_image", "");
    screen.set("key_color", "#3264C8");  // (bytes 200, 100, 50): the last pixel is now the backdrop
    // Softness 0 leaves no blended edge, so the last pixel, at distance 0 from the new key,
    // becomes pure backdrop.
    screen.set("softness", "0");
    EXPECT_EQ(runOn(screen, input).back(), 0u);
}

// Reads at most 300 palette entries into a buffer and shrinks it to the count getIntArray reports.
std::vector<int> reducedPalette() {
    std::vector<int> values(300);
    values.resize(static_cast<std::size_t>(variableStore().getIntArray("REDUCED_PALETTE", values.data(), 300)));
    return values;
}

TEST(ReduceColorsTest, ChoosesThePaletteByMethodAndMapsToTheNearest) {
    struct Case {
        Settings settings;
        std::vector<std::uint32_t> input, expected;
        std::vector<int> palette;
    };
    // Palette entries put byte 2 in the high bits: the input px(255, 0, 0) is listed as 0x0000FF.
    // The first case's means are (0 + 10) / 2 = 5 and (200 + 250) / 2 = 225; median cut's 63 is (0
    // + 90 + 100) / 3, one black pixel boxed with the two bright ones, and k-means then hands that
    // black pixel to the black entry and moves the other to (90 + 100) / 2 = 95. In the uniform
    // cases the grey 100 is nearer byte 1 at 0 than at 255, and with 8 colours 100 goes to black
    // and 130 to white.
    const Case cases[] = {
        // Median cut into 2: {0, 10} and {200, 250}.
        {{{"colors", "2"}}, {gray(0), gray(10), gray(200), gray(250)}, {gray(5), gray(5), gray(225), gray(225)},
         {0x050505, 0xE1E1E1}},
        // Three colours cannot give four boxes.
        {{{"colors", "4"}}, {0, 0, px(255, 0, 0), px(0, 255, 0)}, {0, 0, px(255, 0, 0), px(0, 255, 0)},
         {0, 0x00FF00, 0x0000FF}},
        // Median cut gives 0 and 63; k-means moves 63 to 95.
        {{{"colors", "2"}}, {0, 0, 0, gray(90), gray(100)}, {0, 0, 0, gray(63), gray(63)}, {0, 0x3F3F3F}},
        {{{"colors", "2"}, {"method", "1"}}, {0, 0, 0, gray(90), gray(100)}, {0, 0, 0, gray(95), gray(95)},
         {0, 0x5F5F5F}},
        // Uniform 2: byte 1 at 0 or 255, the others 128; 8: black and white corners.
        {{{"colors", "abc"}, {"method", "2"}}, {gray(100)}, {px(128, 0, 128)}, {0x800080, 0x80FF80}},
        {{{"colors", "8"}, {"method", "2"}}, {gray(100), gray(130)}, {0, gray(255)},
         {0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF}},
        // Dithered onto black and white like one bit per channel.
        {{{"colors", "8"}, {"method", "2"}, {"dither", "1"}}, {gray(100), gray(100), gray(100), gray(100)},
         {0, gray(255), 0, 0}, {0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF}},
    };
    // A new runner per case, since method, colours and dither would otherwise carry over.
    for (const Case& c : cases) {
        ModuleRunner reduce{modules::ReduceColorsCoreDefinition, "Reduce_Colors"};
        apply(reduce, c.settings);
        EXPECT_EQ(runOn(reduce, c.input), c.expected);
        // The stored palette must match in content and in order.
        EXPECT_EQ(reducedPalette(), c.palette);
    }
}

// The demosaicing rule written plainly: every pixel through the mirrored 3 x 3 window.
Pixels plainBayer(const Pixels& input, int width, int height, int pattern, int method, int source) {
    // The colour byte at each cell of the 2 x 2 tile, indexed (y % 2) x 2 + x % 2; byte 2 is red
    // and byte 0 blue, so pattern 0 starts red, green / green, blue and pattern 3 starts with
    // blue.
    static const int kPatterns[4][4] = {{2, 1, 1, 0}, {1, 2, 0, 1}, {1, 0, 2, 1}, {0, 1, 1, 2}};
    // The centre, the four edge neighbours, then the four corners; method 0 copies the first match
    // in this order, so the order decides which neighbour a missing colour is taken from.
    static const int kOrder[9][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {-1, 0}, {0, -1}, {-1, 1}, {1, -1}, {-1, -1}};
    // Source 0 reads byte 2, source 1 byte 1 and source 2 byte 0.
    const int byte = 2 - source;
    // Reflects about the border without repeating the edge: -1 maps to 1 and size to size - 2, and
    // a size of 1 maps everything to 0; offsets here are at most 1, so one reflection is enough.
    const auto mirror = [](int v, int size) { return size == 1 ? 0 : v < 0 ? -v : v >= size ? 2 * size - 2 - v : v; };
    // Callers mirror the coordinates first, so x % 2 and y % 2 are never negative.
    const auto colorAt = [&](int x, int y) { return kPatterns[pattern][(y % 2) * 2 + x % 2]; };
    const auto rawAt = [&](int x, int y) {
        return input[(static_cast<std::size_t>(mirror(y, height)) * width + mirror(x, width)) * 3 + byte];
    };
    Pixels out(input.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int color = 0; color < 3; ++color) {
                // Matches are kept with repeats, so at an edge a mirrored neighbour counts twice
                // in the average, as green 20, 50, 20, 50 does at the fixture's corner.
                std::vector<int> found;
                for (const auto& o : kOrder) {
                    if (colorAt(mirror(x + o[0], width), mirror(y + o[1], height)) == color) found.push_back(rawAt(x + o[0], y + o[1]));
                }
                int value = 0;
                if (color == colorAt(x, y)) {
                    value = rawAt(x, y);
                } else if (method == 0) {
                    value = found.empty() ? 0 : found[0];
                } else if (method == 2 && color == 1 && width > 1 && height > 1) {
                    const int w = rawAt(x - 1, y), e = rawAt(x + 1, y), n = rawAt(x, y - 1), s = rawAt(x, y + 1);
                    const int across = std::abs(w - e), along = std::abs(n - s);
                    // Averages along the direction with the smaller difference, or all four on a
                    // tie, truncating the integer result.
                    value = across < along ? (w + e) / 2 : along < across ? (n + s) / 2 : (w + e + n + s) / 4;
                } else {
                    int sum = 0;
                    for (const int v : found) sum += v;
                    // Integer mean of the matches, or 0 when none exist, as in a 1 x 1 image.
                    value = found.empty() ? 0 : sum / static_cast<int>(found.size());
                }
                out[(static_cast<std::size_t>(y) * width + x) * 3 + color] = static_cast<unsigned char>(value);
            }
        }
    }
    return out;
}

TEST(BayerFilterTest, InteriorAndEdgePixelsFollowThePlainRule) {
    std::mt19937 random(15);
    std::vector<std::tuple<int, int, Pixels>> images;
    // The sizes include 1 x 1, single rows and columns, 2 x 2 and odd sizes, where mirroring and
    // the tile's phase at the far edge matter.
    for (const auto& [width, height] : {std::pair{1, 1}, {1, 5}, {6, 1}, {2, 2}, {3, 3}, {7, 4}, {16, 9}, {33, 12}}) {
        Pixels image(static_cast<std::size_t>(width) * height * 3);
        // Fully random bytes, so every pixel and direction has different raw values and ties are
        // rare.
        for (unsigned char& b : image) b = static_cast<unsigned char>(random());
        images.emplace_back(width, height, image);
    }
    const Photo photo = samplePhoto();
    images.emplace_back(photo.width, photo.height, photo.pixels);
    for (const auto& [width, height, input] : images) {
        for (int pattern = 0; pattern < 4; ++pattern) {
            for (int method = 0; method < 3; ++method) {
                // Tying the source to pattern plus method makes the 12 runs per image use all
                // three sources.
                const int source = (pattern + method) % 3;
                SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " pattern " + std::to_string(pattern) +
                             " method " + std::to_string(method));
                // A new runner per combination, so each sees only the three settings set here.
                ModuleRunner bayer{modules::BayerCoreDefinition, "Bayer_Filter"};
                bayer.set("pattern", pattern);
                bayer.set("method", method);
                bayer.set("source_channel", source);
                Pixels image = input;
                bayer.run(image, width, height);
                EXPECT_TRUE(image == plainBayer(input, width, height, pattern, method, source));
            }
        }
    }
}

// Channel means 35, 30, 45 (target 36); medians and peaks 10, 20, 30 (target 20).
TEST(AlignHistogramTest, ShiftsEachChannelOntoTheTarget) {
    const std::vector<std::uint32_t> input = {px(10, 20, 30), px(10, 20, 30), px(20, 40, 60), px(100, 40, 60)};
    struct Case {
        Settings settings;
        std::vector<std::uint32_t> expected;
    };
    // By default each channel shifts by the target minus its mean: byte 0 by 36 - 35 = +1, byte 1
    // by +6, byte 2 by -9, so 30 becomes 21. Methods 1 and 2 shift by +10, 0 and -10 onto 20. With
    // red only, byte 2 still moves by -9, so the target of 36 comes from all three channels.
    const Case cases[] = {
        {{}, {px(11, 26, 21), px(11, 26, 21), px(21, 46, 51), px(101, 46, 51)}},
        {{{"method", "1"}}, {px(20, 20, 20), px(20, 20, 20), px(30, 40, 50), px(110, 40, 50)}},
        {{{"method", "2"}}, {px(20, 20, 20), px(20, 20, 20), px(30, 40, 50), px(110, 40, 50)}},
        {{{"channels", "1"}}, {px(10, 20, 21), px(10, 20, 21), px(20, 40, 51), px(100, 40, 51)}},  // red only
    };
    for (const Case& c : cases) {
        ModuleRunner align{modules::AlignHistogramCoreDefinition, "Align_Histogram"};
        apply(align, c.settings);
        EXPECT_EQ(runOn(align, input), c.expected);
    }
}

// Blue 0, 10, ..., 80 and one 250 beside green and red 45: the clip leaves the 250 out.
TEST(AlignHistogramTest, ClipsTheEndsAndFollowsAReferenceImage) {
    std::vector<std::uint32_t> input;
    for (unsigned v = 0; v < 90; v += 10) input.push_back(px(v, 45, 45));
    input.push_back(px(250, 45, 45));
    ModuleRunner align{modules::AlignHistogramCoreDefinition, "Align_Histogram"};
    // Byte 0 averages (360 + 250) / 10 = 61 and the others 45, so the target is 151 / 3, truncated
    // to 50: byte 0 shifts by -11, clamping its 0 at 0, and bytes 1 and 2 by +5.
    EXPECT_EQ(runOn(align, input)[0], px(0, 50, 50));  // means 61, 45, 45: target 50
    align.set("clip_percent", "10");
    // Clipping 10 % of ten values drops one at each end, 0 and 250, so byte 0 averages 360 / 8 =
    // 45 like the others and nothing moves.
    EXPECT_EQ(runOn(align, input), input);  // means 45, 45, 45
    align.set("clip_percent", "0");
    const Pixels reference = imageOf({gray(100), gray(120)});
    markedImageStore().put("align_reference", reference.data(), 2, 1);
    align.set("reference", "align_reference");
    // With a reference image its means, 110 in every channel, become the target, so the input mean
    // of 20 shifts by +90.
    EXPECT_EQ(runOn(align, {gray(10), gray(30)}), (std::vector<std::uint32_t>{gray(100), gray(120)}));
    EXPECT_EQ(runOn(align, {gray(10), gray(250)}), (std::vector<std::uint32_t>{gray(0), gray(230)}));  // -20, 10 clamped
    markedImageStore().remove("align_reference");
    // Once the named image is gone the run falls back to the input's own means; a grey image has
    // equal means, so nothing moves.
    EXPECT_EQ(runOn(align, {gray(10), gray(30)}), (std::vector<std::uint32_t>{gray(10), gray(30)}));
}

class SegmentColorsTest : public ::testing::Test {
protected:
    // 4 x 2 greys: {10, 12, 11}, {100, 102, 101}, 50 and 200 at tolerance 5.
    const std::vector<std::uint32_t> input = {gray(10), gray(12), gray(100), gray(102),
                                              gray(11), gray(50), gray(101), gray(200)};
    ModuleRunner segment{modules::SegmentColorsCoreDefinition, "Segment_Colors"};
};

TEST_F(SegmentColorsTest, PaintsRegionsOfSimilarColourAndAbsorbsSmallOnes) {
    segment.set("tolerance", "5");
    segment.set("min_size", "1");
    // Each region is painted with its mean grey, e.g. (10 + 12 + 11) / 3 = 11, while 50 and 200
    // stay as regions of a single pixel.
    EXPECT_EQ(runOn(segment, input, 4), (std::vector<std::uint32_t>{gray(11), gray(11), gray(101), gray(101),
                                                                    gray(11), gray(50), gray(101), gray(200)}));
    EXPECT_EQ(variableInt("SEGMENT_COUNT"), 4);
    // Regions below 2 pixels join a neighbour: 50 the left region, 200 the right one.
    segment.set("min_size", "2");
    // The merged means truncate: (10 + 12 + 11 + 50) / 4 = 20.75 gives 20 and (100 + 102 + 101 +
    // 200) / 4 = 125.75 gives 125.
    EXPECT_EQ(runOn(segment, input, 4), (std::vector<std::uint32_t>{gray(20), gray(20), gray(125), gray(125),
                                                                    gray(20), gray(20), gray(125), gray(125)}));
    EXPECT_EQ(variableInt("SEGMENT_COUNT"), 2);
    segment.set("min_size", "1");
    segment.set("result_type", 2);
    const std::uint32_t w = gray(255);
    // The expected row whitens exactly the pixels whose right or lower neighbour lies in another
    // region: pixel 1 has the 100 on its right and pixel 3 the 200 below, while pixels 0, 2 and 7
    // keep their grey.
    EXPECT_EQ(runOn(segment, input, 4), (std::vector<std::uint32_t>{gray(10), w, gray(100), w, w, w, w, gray(200)}));
    segment.set("result_type", 1);
    unsigned char palette[12];
    // Twelve bytes hold four colours; the regions take them in the order first met in raster
    // order: the dark group 0, the bright group 1, the 50 as 2 and the 200 as 3.
    blob::buildLabelPalette(palette, sizeof palette);
    const auto color = [&](int n) { return px(palette[3 * n], palette[3 * n + 1], palette[3 * n + 2]); };
    EXPECT_EQ(runOn(segment, input, 4),
              (std::vector<std::uint32_t>{color(0), color(0), color(1), color(1), color(0), color(2), color(1), color(3)}));
}

// Hues 355 and 5 degrees, fully saturated and bright, are near in HSV (the short way round) but
// 21 apart in one byte.
TEST_F(SegmentColorsTest, HueDifferencesGoTheShortWayRound) {
    segment.set("tolerance", "10");
    segment.set("min_size", "1");
    const std::vector<std::uint32_t> hues = {px(21, 0, 255), px(0, 21, 255)};
    runOn(segment, hues);
    // In RGB the two pixels differ by 21 in two bytes, past the tolerance of 10, so they stay
    // apart.
    EXPECT_EQ(variableInt("SEGMENT_COUNT"), 2);
    segment.set("color_space", 1);
    runOn(segment, hues);
    EXPECT_EQ(variableInt("SEGMENT_COUNT"), 1);
    // Lab: L 135 and 137, a 208 and 206, b 189 and 195.
    segment.set("color_space", 2);
    runOn(segment, hues);
    EXPECT_EQ(variableInt("SEGMENT_COUNT"), 1);
    // The Lab differences of 2, 2 and 6 lie between the tolerances 5 and 10, so 10 joins the
    // pixels and 5 splits them.
    segment.set("tolerance", "5");
    runOn(segment, hues);
    EXPECT_EQ(variableInt("SEGMENT_COUNT"), 2);
}

class ColorCalibrationTest : public ::testing::Test {
protected:
    // The checker's colours (red, green, blue), row by row from the top left patch as seen.
    static constexpr int kChart[24][3] = {
        {115, 82, 68},   {194, 150, 130}, {98, 122, 157},  {87, 108, 67},   {133, 128, 177}, {103, 189, 170},
        {214, 126, 44},  {80, 91, 166},   {193, 90, 99},   {94, 60, 108},   {157, 188, 64},  {224, 163, 46},
        {56, 61, 150},   {70, 148, 73},   {175, 54, 60},   {231, 199, 31},  {187, 86, 149},  {8, 133, 161},
        {243, 243, 242}, {200, 200, 200}, {160, 160, 160}, {122, 122, 121}, {85, 85, 85},    {52, 52, 52}};

    // A 70 x 50 image with the chart at (5, 3), 60 x 40 (cells 10 x 10), each patch as `seen`
    // turns its true (red, green, blue) into pixel bytes.
    template <class Seen>
    Pixels chartImage(Seen seen) const {
        // Background bytes 1, 2, 3 everywhere outside the chart.
        Pixels image = filledImage(70, 50, 1, 2, 3);
        // Patch p goes to column p % 6 and cell row 3 - p / 6, so the first six patches are drawn
        // in the lowest row of cells (y 33 to 42) and the last six at y 3 to 12.
        for (int patch = 0; patch < 24; ++patch) {
            const std::uint32_t bytes = seen(kChart[patch][0], kChart[patch][1], kChart[patch][2]);
            for (int y = 0; y < 10; ++y) {
                for (int x = 0; x < 10; ++x) {
                    // The rectangle at (5, 3), 60 x 40, is the one SetUp gives the runner.
                    setPixel(image, 70, 5 + (patch % 6) * 10 + x, 3 + (3 - patch / 6) * 10 + y, bytes >> 16 & 255,
                             bytes >> 8 & 255, bytes & 255);
                }
            }
        }
        return image;
    }

    // A calibration run must return 1 and leave the image untouched; setting calibrate back to 0
    // afterwards makes later runs apply the saved correction instead of fitting again.
    void calibrateOn(Pixels image) {
        calibration.set("calibrate", 1);
        const Pixels before = image;
        EXPECT_EQ(calibration.run(image, 70, 50), 1);
        EXPECT_EQ(image, before);
        calibration.set("calibrate", 0);
    }

    void SetUp() override {
        // Deleting a file left by an earlier test keeps every test from reading an old correction.
        std::remove(path.c_str());
        calibration.set("chart_x", "5");
        calibration.set("chart_y", "3");
        calibration.set("chart_width", "60");
        calibration.set("chart_height", "40");
        calibration.set("calibration_file", path.c_str());
    }
    void TearDown() override { std::remove(path.c_str()); }

    // Opens the file only to learn whether it exists.
    bool fileExists() const {
        std::FILE* file = std::fopen(path.c_str(), "r");
        if (file) std::fclose(file);
        return file != nullptr;
    }

    const std::string path = ::testing::TempDir() + "color_calibration_test.txt";
    ModuleRunner calibration{modules::ColorCalibrationCoreDefinition, "Color_Calibration"};
};

TEST_F(ColorCalibrationTest, FitsTheChartAndCorrectsImages) {
    // A camera that adds 10 to every channel: the correction subtracts it.
    calibrateOn(chartImage([](int r, int g, int b) { return px(b + 10, g + 10, r + 10); }));
    std::FILE* file = std::fopen(path.c_str(), "r");
    ASSERT_NE(file, nullptr);
    double saved[12];
    // The file holds 12 numbers, read as three rows of three factors and an offset; for this
    // camera the fit is the identity with an offset of -10 in each row.
    for (double& v : saved) EXPECT_EQ(std::fscanf(file, "%lf", &v), 1);
    std::fclose(file);
    const double expected[12] = {1, 0, 0, -10, 0, 1, 0, -10, 0, 0, 1, -10};
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(saved[i], expected[i], 1e-6) << i;
    // The correction subtracts 10 from each byte and clamps, so 5 - 10 gives 0.
    EXPECT_EQ(runOn(calibration, {px(110, 120, 130), px(5, 5, 250)}),
              (std::vector<std::uint32_t>{px(100, 110, 120), px(0, 0, 240)}));
    // A camera that sees red as green, green as blue and blue as red plus 5.
    calibrateOn(chartImage([](int r, int g, int b) { return px(r + 5, b, g); }));
    // Under this camera byte 0 holds red + 5, byte 1 blue and byte 2 green, so px(55, 70, 60)
    // means red 50, blue 70, green 60, and the corrected bytes blue, green, red are 70, 60, 50.
    EXPECT_EQ(runOn(calibration, {px(55, 70, 60)}), (std::vector<std::uint32_t>{px(70, 60, 50)}));
}

TEST_F(ColorCalibrationTest, BadChartsAndFilesChangeNothing) {
    const Pixels chart = chartImage([](int r, int g, int b) { return px(b, g, r); });
    // Each entry changes one chart setting (x 11 runs past the 70-wide image, y is negative,
    // height is unparsable), and none may write a file.
    for (const auto& [key, value] : Settings{{"chart_x", "11"}, {"chart_y", "-1"}, {"chart_width", "11"}, {"chart_height", "abc"}}) {
        // SetUp clears the file and restores the other chart settings, so each pass tests one bad
        // value alone.
        SetUp();
        calibration.set(key, value.c_str());
        calibrateOn(chart);
        EXPECT_FALSE(fileExists()) << key;
    }
    // A flat chart has no unique fit.
    SetUp();
    calibrateOn(chartImage([](int, int, int) { return gray(90); }));
    EXPECT_FALSE(fileExists());
    const std::vector<std::uint32_t> input = {px(1, 2, 3), px(200, 100, 0)};
    EXPECT_EQ(runOn(calibration, input), input);  // no file
    // An empty file, 11 numbers, 11 numbers followed by a word, and 12 numbers starting with NaN
    // must each leave the image as it is.
    for (const char* text : {"", "1 0 0 0 0 1 0 0 0 0 1", "1 0 0 0 0 1 0 0 0 0 1 x", "nan 0 0 0 0 1 0 0 0 0 1 0"}) {
        std::FILE* file = std::fopen(path.c_str(), "w");
        std::fputs(text, file);
        std::fclose(file);
        EXPECT_EQ(runOn(calibration, input), input) << text;
    }
    // With no file name at all the tool also leaves the image alone.
    calibration.set("calibration_file", "");
    EXPECT_EQ(runOn(calibration, input), input);
}

// Holds a reference to a definition, so every case must live no longer than that definition.
struct ToolCase {
    const ModuleDefinition& definition;
    const char* name;
    Settings settings;
    bool unchanged;  // a list value outside its options
};

// Every tool on images of 1 x 1 to 6 x 6: no access outside the image (checked under the
// sanitizers), return 1, and an unchanged image for list values outside their options.
TEST(ColorToolsBadInputTest, OutOfRangeListsLeaveTheImageAndTinyImagesAreSafe) {
    // Cases marked true set one list value outside its options; the others push numbers past their
    // ranges or set unparsable text, where the image may change.
    const ToolCase cases[] = {
        {modules::RGBMathCoreDefinition, "RGB_Math", {{"operation", "7"}}, true},
        {modules::RGBMathCoreDefinition, "RGB_Math", {{"first_channel", "-1"}}, true},
        {modules::RGBMathCoreDefinition, "RGB_Math", {{"second_channel", "3"}}, true},
        {modules::RGBMathCoreDefinition, "RGB_Math", {{"scale", "abc"}, {"offset", "-99999"}}, false},
        {modules::ColorNormalizeCoreDefinition, "Normalize_Color", {{"brightness", "-5"}, {"dark_threshold", "999"}}, false},
        {modules::ColorDepthCoreDefinition, "Color_Depth", {{"channels", "8"}}, true},
        {modules::ColorDepthCoreDefinition, "Color_Depth", {{"channels", "0"}}, true},
        {modules::ColorDepthCoreDefinition, "Color_Depth", {{"bits", "-3"}, {"dither", "1"}}, false},
        {modules::ColorDepthCoreDefinition, "Color_Depth", {{"bits", "99"}, {"dither", "1"}}, false},
        {modules::NormalizeCoreDefinition, "Normalize", {{"channels", "2"}}, true},
        {modules::NormalizeCoreDefinition, "Normalize", {{"low_clip", "-1"}, {"high_clip", "1e9"}}, false},
        {modules::PseudoColorCoreDefinition, "Pseudo_Color", {{"palette", "5"}}, true},
        {modules::PseudoColorCoreDefinition, "Pseudo_Color", {{"palette", "-1"}}, true},
        {modules::ColorBandingCoreDefinition, "Color_Banding", {{"palette", "4"}}, true},
        {modules::ColorBandingCoreDefinition, "Color_Banding", {{"channel", "4"}}, true},
        {modules::ColorBandingCoreDefinition, "Color_Banding", {{"bands", "100000"}}, false},
        {modules::FloodFillCoreDefinition, "Flood_Fill", {{"connectivity", "5"}}, true},
        {modules::FloodFillCoreDefinition, "Flood_Fill", {{"x", "2"}, {"y", "2"}, {"tolerance", "-9"}, {"connectivity", "8"}}, false},
        {modules::BayerCoreDefinition, "Bayer_Filter", {{"pattern", "4"}}, true},
        {modules::BayerCoreDefinition, "Bayer_Filter", {{"method", "3"}}, true},
        {modules::BayerCoreDefinition, "Bayer_Filter", {{"source_channel", "-1"}}, true},
        {modules::BayerCoreDefinition, "Bayer_Filter", {{"method", "2"}}, false},
        {modules::BayerCoreDefinition, "Bayer_Filter", {{"method", "0"}, {"pattern", "2"}}, false},
        {modules::SkinCoreDefinition, "Skin", {{"method", "3"}}, true},
        {modules::SegmentColorsCoreDefinition, "Segment_Colors", {{"color_space", "3"}}, true},
        {modules::SegmentColorsCoreDefinition, "Segment_Colors", {{"result_type", "3"}}, true},
        {modules::SegmentColorsCoreDefinition, "Segment_Colors", {{"min_size", "0"}, {"tolerance", "-1"}, {"result_type", "2"}}, false},
        {modules::SegmentColorsCoreDefinition, "Segment_Colors", {{"min_size", "99999999"}, {"color_space", "2"}, {"result_type", "1"}}, false},
        {modules::AlignHistogramCoreDefinition, "Align_Histogram", {{"method", "3"}}, true},
        {modules::AlignHistogramCoreDefinition, "Align_Histogram", {{"channels", "8"}}, true},
        {modules::AlignHistogramCoreDefinition, "Align_Histogram", {{"clip_percent", "90"}, {"method", "1"}}, false},
        {modules::ReduceColorsCoreDefinition, "Reduce_Colors", {{"method", "3"}}, true},
        {modules::ReduceColorsCoreDefinition, "Reduce_Colors", {{"colors", "100000"}, {"method", "1"}, {"dither", "1"}}, false},
        {modules::ReduceColorsCoreDefinition, "Reduce_Colors", {{"colors", "-3"}}, false},
        {modules::SkinCoreDefinition, "Skin", {{"result_type", "-1"}}, true},
        {modules::SkinCoreDefinition, "Skin", {{"method", "2"}, {"sensitivity", "-50"}}, false},
        {modules::GreenScreenCoreDefinition, "Green_Screen", {{"tolerance", "-5"}, {"softness", "0"}, {"background_image", "none stored"}}, false},
        {modules::GreenScreenCoreDefinition, "Green_Screen", {{"key_color", ""}, {"softness", "9999"}, {"spill_removal", "1"}}, false},
    };
    // One runner per case, reused over all 36 sizes, so its settings stay applied throughout.
    for (const ToolCase& c : cases) {
        ModuleRunner runner{c.definition, c.name};
        apply(runner, c.settings);
        for (int width = 1; width <= 6; ++width) {
            for (int height = 1; height <= 6; ++height) {
                SCOPED_TRACE(std::string(c.name) + " " + std::to_string(width) + "x" + std::to_string(height));
                Pixels image(static_cast<std::size_t>(width) * height * 3);
                // Bytes i x 37 + 11, truncated to 8 bits, give a varied image that is the same on
                // every run.
                for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<unsigned char>(i * 37 + 11);
                const Pixels input = image;
                EXPECT_EQ(runner.run(image, width, height), 1);
                // Only out-of-range list values promise an untouched image; the other cases are
                // checked for the return value alone.
                if (c.unchanged) {
                    EXPECT_EQ(image, input);
                }
            }
        }
    }
}

}  // namespace
}  // namespace oc::testing
