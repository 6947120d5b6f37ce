// Flatten, Non_Maxima_Supression, Pixelate and Salt_Pepper: exact results on small pictures, their
// settings clamped, and each held to a plain per-pixel computation of its rule on random images
// (and, for the union-find of Salt_Pepper, on a piece of the bundled photograph).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "modules/blob/module_runner.h"
#include "modules/sample_photo.h"

namespace oc::testing {
namespace {

// A key and its text, handed to ModuleRunner::set as they are; the pointers must stay valid until
// the run, so callers keep std::string temporaries alive in the enclosing scope.
struct Setting {
    const char* key;
    const char* value;
};

// Builds a fresh runner for every call, so no setting from an earlier call carries over and a key
// left out takes the module's default. The image is taken by value and blurred in place, so the
// caller's copy is untouched; a run that does not answer 1 fails the test but the image is still
// returned.
Pixels runModule(const ModuleDefinition& definition, const char* name, Pixels image, int width, int height,
                 const std::vector<Setting>& settings) {
    ModuleRunner runner(definition, name);
    for (const Setting& s : settings) runner.set(s.key, s.value);
    EXPECT_EQ(runner.run(image, width, height), 1);
    return image;
}

// One thin wrapper per module, so each test names only the settings it changes.
Pixels flatten(const Pixels& image, int width, int height, const std::vector<Setting>& settings) {
    return runModule(modules::FlattenCoreDefinition, "Flatten", image, width, height, settings);
}
Pixels suppress(const Pixels& image, int width, int height, const std::vector<Setting>& settings) {
    return runModule(modules::NonMaximaCoreDefinition, "Non_Maxima_Supression", image, width, height, settings);
}
Pixels pixelate(const Pixels& image, int width, int height, const std::vector<Setting>& settings) {
    return runModule(modules::PixelateCoreDefinition, "Pixelate", image, width, height, settings);
}
Pixels removeSpecks(const Pixels& image, int width, int height, const std::vector<Setting>& settings) {
    return runModule(modules::SaltPepperCoreDefinition, "Salt_Pepper", image, width, height, settings);
}

// Random bytes drawn from `levels` evenly spaced values (few levels make plateaus and specks).
Pixels randomImage(int width, int height, unsigned seed, int levels = 256) {
    // A fixed seed per call keeps every failing case reproducible from the seed printed in the
    // loops below.
    std::mt19937 random(seed);
    Pixels image(static_cast<std::size_t>(width) * height * 3);
    for (unsigned char& byte : image)
        byte = static_cast<unsigned char>(random() % levels * 255 / std::max(levels - 1, 1));
    return image;
}

// One row of gray values as an image of height 1.
Pixels grayRow(const std::vector<int>& values) {
    Pixels image;
    // Each value becomes one gray pixel, the same byte in all three channels.
    for (int v : values) image.insert(image.end(), 3, static_cast<unsigned char>(v));
    return image;
}

int byteAt(const Pixels& image, int width, int x, int y, int c) {
    // Pixels are three interleaved bytes in row order; widening to size_t before the multiply
    // keeps the index out of int arithmetic.
    return image[(static_cast<std::size_t>(y) * width + x) * 3 + c];
}

struct Shape {
    int width, height;
};

// Every size from 1 x 1 to 7 x 7 and a few larger ones.
std::vector<Shape> testShapes() {
    // The 49 small shapes are narrower or shorter than most windows, radii and blocks below, so
    // every pixel there is an edge pixel.
    std::vector<Shape> shapes;
    for (int h = 1; h <= 7; ++h) {
        for (int w = 1; w <= 7; ++w) shapes.push_back({w, h});
    }
    shapes.push_back({13, 9});
    shapes.push_back({31, 4});
    return shapes;
}

// ---- Flatten ------------------------------------------------------------------------------------

// The plain rule: lighting = floor mean of the (2 radius + 1)-wide box cut at the edges; level =
// rounded mean of the byte over the image.
Pixels plainFlatten(const Pixels& image, int width, int height, int radius, bool divide, int offset) {
    // Each channel is handled on its own; no byte of one channel feeds another.
    Pixels out(image.size());
    for (int c = 0; c < 3; ++c) {
        long total = 0;
        // Starting at c and stepping by 3 visits exactly the bytes of channel c.
        for (std::size_t i = c; i < image.size(); i += 3) total += image[i];
        const long pixels = static_cast<long>(width) * height;
        // Rounded mean: for the row 0, 30, 90 the total is 120 over 3 pixels, (120 + 1) / 3 = 40.
        const long level = (total + pixels / 2) / pixels;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                long sum = 0, count = 0;
                // The box is clipped to the image and count holds only the pixels inside, so at x
                // = 0 with radius 1 the row 0, 30, 90 gives (0 + 30) / 2 = 15.
                for (int v = std::max(y - radius, 0); v <= std::min(y + radius, height - 1); ++v) {
                    for (int u = std::max(x - radius, 0); u <= std::min(x + radius, width - 1); ++u) {
                        sum += byteAt(image, width, u, v, c);
                        ++count;
                    }
                }
                const long lighting = sum / count, value = byteAt(image, width, x, y, c);
                // Divide mode scales by level / lighting with rounding, lighting floored at 1 so a
                // box of zeros cannot divide by zero; subtract mode shifts by level - lighting.
                // For value 90, lighting 60, level 40: subtract gives 70, divide gives (3600 + 30)
                // / 60 = 60.
                const long flat = divide ? (value * level + std::max(lighting, 1L) / 2) / std::max(lighting, 1L)
                                         : value - lighting + level;
                // The offset is added before clamping, so 60 with offset 200 comes out at 255, not
                // 260.
                out[(static_cast<std::size_t>(y) * width + x) * 3 + c] =
                    static_cast<unsigned char>(std::clamp(flat + offset, 0L, 255L));
            }
        }
    }
    return out;
}

TEST(FlattenTest, ARowIsBroughtToItsMeanLevel) {
    // With no mode set the offset case equals the mode 0 row plus 10, so the default behaves like
    // subtract mode here.
    const Pixels row = grayRow({0, 30, 90});  // lighting 15, 40, 60; level 40
    EXPECT_EQ(flatten(row, 3, 1, {{"radius", "1"}, {"mode", "0"}}), grayRow({25, 30, 70}));
    EXPECT_EQ(flatten(row, 3, 1, {{"radius", "1"}, {"mode", "1"}}), grayRow({0, 30, 60}));
    EXPECT_EQ(flatten(row, 3, 1, {{"radius", "1"}, {"offset", "10"}}), grayRow({35, 40, 80}));
    EXPECT_EQ(flatten(row, 3, 1, {{"radius", "1"}, {"mode", "1"}, {"offset", "200"}}), grayRow({200, 230, 255}));
}

TEST(FlattenTest, EvenlyLitImagesKeepTheirBrightness) {
    // In a uniform image every box mean and the level equal the value, so both modes return it
    // unchanged, even with a radius far beyond the image.
    const Pixels uniform = filledImage(6, 5, 17, 128, 250);
    for (const char* mode : {"0", "1"}) {
        for (const char* radius : {"1", "2", "15", "500"}) {
            EXPECT_EQ(flatten(uniform, 6, 5, {{"radius", radius}, {"mode", mode}}), uniform)
                << "mode " << mode << " radius " << radius;
        }
        // With only the offset set, 250 + 10 is clamped to 255 while the other channels move up by
        // exactly 10.
        EXPECT_EQ(flatten(uniform, 6, 5, {{"mode", mode}, {"offset", "10"}}), filledImage(6, 5, 27, 138, 255));
    }
}

// Light falling off evenly along x (200 down to 120, mean 160): inside, where the box mean of a
// linear slope is the value itself, everything comes out at the mean level; the end columns, whose
// boxes are cut, keep a little of the slope.
TEST(FlattenTest, ALightingSlopeIsRemoved) {
    Pixels slope(9 * 3 * 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 9; ++x) {
            // Each column is one gray value, 200 at x = 0 falling by 10 to 120 at x = 8, whose
            // mean is 160.
            const auto v = static_cast<unsigned char>(200 - 10 * x);
            setPixel(slope, 9, x, y, v, v, v);
        }
    }
    struct Case {
        const char* mode;
        std::vector<int> row;
    };
    // End columns: the box at x = 0 holds 200 and 190, lighting 195, so subtract gives 200 - 195 +
    // 160 = 165; at x = 8 lighting 125 gives 155. The divide row rounds 32000 / 195 and 19200 /
    // 125.
    const std::vector<Case> cases = {
        {"0", {165, 160, 160, 160, 160, 160, 160, 160, 155}},
        {"1", {164, 160, 160, 160, 160, 160, 160, 160, 154}},  // 200 * 160 / 195, 120 * 160 / 125
    };
    for (const Case& c : cases) {
        const Pixels row = grayRow(c.row);
        Pixels want;
        // The picture is constant down each column, so a vertically clipped box has the same mean
        // and all three rows expect the same values.
        for (int y = 0; y < 3; ++y) want.insert(want.end(), row.begin(), row.end());
        EXPECT_EQ(flatten(slope, 9, 3, {{"radius", "1"}, {"mode", c.mode}}), want) << "mode " << c.mode;
    }
}

// Radius 7 covers every small shape completely, and the pre-incremented seed gives each shape its
// own image.
TEST(FlattenTest, MatchesThePlainRuleOnRandomImages) {
    unsigned seed = 300;
    for (const Shape& shape : testShapes()) {
        const Pixels image = randomImage(shape.width, shape.height, ++seed);
        for (int radius : {1, 2, 3, 7}) {
            for (int divide : {0, 1}) {
                for (int offset : {0, 37}) {
                    const std::string r = std::to_string(radius), o = std::to_string(offset);
                    EXPECT_EQ(flatten(image, shape.width, shape.height,
                                      {{"radius", r.c_str()}, {"mode", divide ? "1" : "0"}, {"offset", o.c_str()}}),
                              plainFlatten(image, shape.width, shape.height, radius, divide, offset))
                        << shape.width << "x" << shape.height << " radius " << radius << " divide " << divide
                        << " offset " << offset;
                }
            }
        }
    }
}

// ---- Non_Maxima_Supression ----------------------------------------------------------------------

const std::vector<std::string> kPeaks = {
    "\x96\x32\x32\x32\x32",  // 150 50 50 50 50
    "\x32\x64\x64\x64\x32",  // 50 100 100 100 50
    "\x32\x64\xc8\x64\x32",  // 50 100 200 100 50
    "\x32\x64\x64\x64\x32",
    "\x32\x32\x32\x32\x78",  // ... 120
};

// Window 4 reaches 2 pixels before and 1 after, so the top-left corner does not see the centre
// peak while the bottom-right does; a threshold above the highest value clears everything.
TEST(NonMaximaTest, AllDirectionsKeepsTheMaximaOfTheirWindows) {
    struct Case {
        const char* window;
        const char* threshold;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {"3", "0", {"\x96....", ".....", "..\xc8..", ".....", "....\x78"}},
        {"3", "130", {"\x96....", ".....", "..\xc8..", ".....", "....."}},
        {"5", "0", {".....", ".....", "..\xc8..", ".....", "....."}},
        {"4", "0", {"\x96....", ".....", "..\xc8..", ".....", "....."}},  // 2 before, 1 after: (4, 4) sees 200
        {"3", "201", {".....", ".....", ".....", ".....", "....."}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(suppress(picture(kPeaks), 5, 5, {{"window_size", c.window}, {"threshold", c.threshold}}),
                  picture(c.rows))
            << "window " << c.window << " threshold " << c.threshold;
    }
}

TEST(NonMaximaTest, EqualNeighboursDoNotSuppressEachOther) {
    // Ties are kept: a pixel is cleared only when a strictly larger value lies in its window, in
    // either mode.
    const Pixels plateau = picture({"....", ".gg.", "...."});
    EXPECT_EQ(suppress(plateau, 4, 3, {}), plateau);
    EXPECT_EQ(suppress(plateau, 4, 3, {{"along_gradient", "1"}}), plateau);
}

// A ridge whose height grows along it: All Directions keeps only its top; across the edge the
// whole crest is kept and its flanks are removed.
TEST(NonMaximaTest, AcrossTheEdgeKeepsTheCrestOfARidge) {
    const std::vector<std::string> vertical = {"\x14<d<\x14", "\x14<n<\x14", "\x14<x<\x14", "\x14<\x82<\x14",
                                               "\x14<\x8c<\x14"};  // 20 60 crest 60 20, crest 100 ... 140
    // Along the ridge each crest pixel has a larger crest neighbour below it, so all directions
    // keeps only the last one; across the edge each crest pixel is compared only with its lower
    // flanks.
    EXPECT_EQ(suppress(picture(vertical), 5, 5, {}), picture({".....", ".....", ".....", ".....", "..\x8c.."}));
    EXPECT_EQ(suppress(picture(vertical), 5, 5, {{"along_gradient", "1"}}),
              picture({"..d..", "..n..", "..x..", "..\x82..", "..\x8c.."}));

    // The same ridge turned horizontal, growing along x, checks that the across-the-edge
    // comparison follows the ridge's direction rather than a fixed axis.
    std::vector<std::string> horizontal(5, std::string(5, '\x14'));
    for (int x = 0; x < 5; ++x) {
        horizontal[1][x] = horizontal[3][x] = '<';
        horizontal[2][x] = static_cast<char>(100 + 10 * x);
    }
    std::vector<std::string> crest(5, ".....");
    // Only the crest row survives unchanged; the flank and background rows become zero.
    crest[2] = horizontal[2];
    EXPECT_EQ(suppress(picture(horizontal), 5, 5, {{"along_gradient", "1"}}), picture(crest));

    // A diagonal crest on a background of 20 (removed by the threshold) is compared across itself.
    std::vector<std::string> diagonal(5, std::string(5, '\x14'));
    std::vector<std::string> diagonalCrest(5, ".....");
    // The crest grows by 10 along the diagonal, from 150 to 190; in all directions each crest
    // pixel sees a larger diagonal neighbour, so only 190 at the far corner stays.
    for (int i = 0; i < 5; ++i) diagonal[i][i] = diagonalCrest[i][i] = static_cast<char>(150 + 10 * i);
    EXPECT_EQ(suppress(picture(diagonal), 5, 5, {{"along_gradient", "1"}, {"threshold", "30"}}),
              picture(diagonalCrest));
    EXPECT_EQ(suppress(picture(diagonal), 5, 5, {{"threshold", "30"}}),
              picture({".....", ".....", ".....", ".....", "....\xbe"}));
}

// The plain rule of All Directions: the largest byte of the window, visited pixel by pixel.
Pixels plainAllDirections(const Pixels& image, int width, int height, int side, int threshold) {
    Pixels out(image.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                int largest = 0;
                // The window holds side / 2 pixels before the position and side - 1 - side / 2
                // after: -2..+2 for side 5, -2..+1 for side 4, clipped to the image.
                for (int v = std::max(y - side / 2, 0); v <= std::min(y + side - 1 - side / 2, height - 1); ++v) {
                    for (int u = std::max(x - side / 2, 0); u <= std::min(x + side - 1 - side / 2, width - 1); ++u)
                        largest = std::max(largest, byteAt(image, width, u, v, c));
                }
                const int value = byteAt(image, width, x, y, c);
                // Since the window holds the pixel itself, value >= largest means the value equals
                // the window's maximum; it must also reach the threshold, else the byte is 0.
                out[(static_cast<std::size_t>(y) * width + x) * 3 + c] =
                    static_cast<unsigned char>(value >= largest && value >= threshold ? value : 0);
            }
        }
    }
    return out;
}

TEST(NonMaximaTest, AllDirectionsMatchesThePlainRuleOnRandomImages) {
    unsigned seed = 500;
    for (const Shape& shape : testShapes()) {
        // Six levels make equal neighbours common, and 102 is one of those levels, so values
        // exactly at the threshold are tested; side 31 is larger than every shape.
        const Pixels image = randomImage(shape.width, shape.height, ++seed, 6);
        for (int side : {3, 4, 5, 8, 31}) {
            for (int threshold : {0, 102}) {
                const std::string s = std::to_string(side), t = std::to_string(threshold);
                EXPECT_EQ(
                    suppress(image, shape.width, shape.height, {{"window_size", s.c_str()}, {"threshold", t.c_str()}}),
                    plainAllDirections(image, shape.width, shape.height, side, threshold))
                    << shape.width << "x" << shape.height << " side " << side << " threshold " << threshold;
            }
        }
    }
}

// ---- Pixelate -----------------------------------------------------------------------------------

// The plain rule: the block of each pixel found by division; its first pixel or its rounded mean.
Pixels plainPixelate(const Pixels& image, int width, int height, int bw, int bh, bool average, bool grid) {
    Pixels out(image.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Block origin by integer division: with block width 3, x = 4 belongs to the block
            // starting at x0 = 3.
            const int x0 = x / bw * bw, y0 = y / bh * bh;
            for (int c = 0; c < 3; ++c) {
                long sum = 0, count = 0;
                for (int v = y0; v < std::min(y0 + bh, height); ++v) {
                    for (int u = x0; u < std::min(x0 + bw, width); ++u) sum += byteAt(image, width, u, v, c), ++count;
                }
                // A block cut by the image edge averages only its pixels inside the image, with
                // rounding.
                int value = average ? static_cast<int>((sum + count / 2) / count) : byteAt(image, width, x0, y0, c);
                // The grid clears the first column and first row of each block except those on the
                // image's own left and top edges.
                if (grid && ((x == x0 && x0 > 0) || (y == y0 && y0 > 0))) value = 0;
                out[(static_cast<std::size_t>(y) * width + x) * 3 + c] = static_cast<unsigned char>(value);
            }
        }
    }
    return out;
}

TEST(PixelateTest, BlocksTakeTheirFirstPixelOrTheirMean) {
    // Gray 50 + 10 y + x over 5 x 3 pixels, in 2 x 2 blocks cut at the right and lower edges.
    Pixels image(5 * 3 * 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Values 50 + 10 y + x: the first 2 x 2 block averages 50, 51, 60, 61 to (222 + 2) / 4
            // = 56, and the cut block at x = 4 averages 54 and 64 to 59.
            const auto v = static_cast<unsigned char>(50 + 10 * y + x);
            setPixel(image, 5, x, y, v, v, v);
        }
    }
    struct Case {
        std::vector<Setting> settings;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {{{"block_width", "2"}, {"block_height", "2"}}, {"2244 6", "2244 6", "FFHHJ"}},
        {{{"block_width", "2"}, {"block_height", "2"}, {"average", "1"}}, {"88::;", "88::;", "GGIIJ"}},
        {{{"block_width", "2"}, {"block_height", "2"}, {"grid", "1"}}, {"22.4.", "22.4.", "....."}},
        {{{"block_width", "3"}, {"block_height", "1"}, {"average", "1"}}, {"333 6 6", "===@@", "GGGJJ"}},
        {{{"block_width", "1000"}, {"block_height", "1000"}}, {"22222", "22222", "22222"}},
    };
    // Characters stand for gray values: '2' is 50, '4' 52, '6' 54, 'F' 70, 'H' 72, 'J' 74, '8' 56,
    // ':' 58, ';' 59, 'G' 71, 'I' 73, '3' 51, '=' 61, '@' 64, '.' black; ' ' is skipped below.
    for (const Case& c : cases) {
        std::vector<std::string> rows;
        for (std::string row : c.rows) {
            // Spaces only align the rows visually and are dropped before the picture is built.
            row.erase(std::remove(row.begin(), row.end(), ' '), row.end());
            rows.push_back(row);
        }
        EXPECT_EQ(pixelate(image, 5, 3, c.settings), picture(rows)) << c.rows[0];
    }
}

TEST(PixelateTest, MatchesThePlainRuleOnRandomImages) {
    unsigned seed = 700;
    for (const Shape& shape : testShapes()) {
        const Pixels image = randomImage(shape.width, shape.height, ++seed);
        for (int bw : {1, 2, 3, 5}) {
            for (int bh : {1, 2, 4}) {
                for (int mode = 0; mode < 4; ++mode) {
                    const std::string w = std::to_string(bw), h = std::to_string(bh);
                    // Bit 0 of mode chooses the mean, bit 1 the grid, so the four values cover
                    // every combination.
                    const bool average = mode & 1, grid = mode & 2;
                    EXPECT_EQ(pixelate(image, shape.width, shape.height,
                                       {{"block_width", w.c_str()},
                                        {"block_height", h.c_str()},
                                        {"average", average ? "1" : "0"},
                                        {"grid", grid ? "1" : "0"}}),
                              plainPixelate(image, shape.width, shape.height, bw, bh, average, grid))
                        << shape.width << "x" << shape.height << " block " << bw << "x" << bh << " mode " << mode;
                }
            }
        }
    }
}

// ---- Salt_Pepper --------------------------------------------------------------------------------

TEST(SaltPepperTest, SpecksUpToTheMaximumSizeAreRemoved) {
    const std::vector<std::string> salt = {"#......", ".......", "....##.", "....##.", ".#.....", "..#...."};
    struct Case {
        const char* maxSize;
        const char* remove;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        // The corner pixel goes; the diagonal pair is one speck of 2 (8-connected); the square is 4.
        {"1", "1", {".......", ".......", "....##.", "....##.", ".#.....", "..#...."}},
        {"2", "1", {".......", ".......", "....##.", "....##.", ".......", "......."}},
        {"4", "1", std::vector<std::string>(6, ".......")},
        {"4", "2", salt},  // pepper only: the black background is far larger than 4 pixels
    };
    for (const Case& c : cases) {
        // Remove 2 touches only dark specks, so the salt picture comes back unchanged.
        EXPECT_EQ(removeSpecks(picture(salt), 7, 6, {{"max_size", c.maxSize}, {"remove", c.remove}}), picture(c.rows))
            << "max_size " << c.maxSize << " remove " << c.remove;
    }
    const std::vector<std::string> pepper = {"######", "#.####", "######", "###..#"};
    // Pepper with max size 1 fills the lone dark pixel but keeps the two-pixel pair.
    EXPECT_EQ(removeSpecks(picture(pepper), 6, 4, {{"max_size", "1"}, {"remove", "2"}}),
              picture({"######", "######", "######", "###..#"}));
    // With remove left at its default both kinds go, and the pair of 2 is filled too.
    EXPECT_EQ(removeSpecks(picture(pepper), 6, 4, {{"max_size", "2"}}), picture(std::vector<std::string>(4, "######")));
    // Salt only: the light background is one large region, so nothing is removed.
    EXPECT_EQ(removeSpecks(picture(pepper), 6, 4, {{"max_size", "2"}, {"remove", "1"}}), picture(pepper));
}

// On gray values a speck is lowered to the level where its region grows past the maximum size.
TEST(SaltPepperTest, GraySpecksSinkToTheirSurroundings) {
    const Pixels row = grayRow({100, 180, 250, 180, 100, 100});
    // With max size 1 the 250 is lowered to 180, the highest level at which its region of 180,
    // 250, 180 holds 2 pixels; with max size 3 no level above 100 reaches 4 pixels, so all fall to
    // 100.
    EXPECT_EQ(removeSpecks(row, 6, 1, {{"max_size", "1"}, {"remove", "1"}}), grayRow({100, 180, 180, 180, 100, 100}));
    EXPECT_EQ(removeSpecks(row, 6, 1, {{"max_size", "3"}, {"remove", "1"}}), grayRow({100, 100, 100, 100, 100, 100}));
    // Pepper works on the inverted row: the single 30 rises to the level of its 90 neighbours.
    EXPECT_EQ(removeSpecks(grayRow({90, 30, 90, 90}), 4, 1, {{"max_size", "1"}, {"remove", "2"}}),
              grayRow({90, 90, 90, 90}));
    // Salt first, then pepper: the ends of a row are dark specks of one pixel once the peak is gone.
    EXPECT_EQ(removeSpecks(row, 6, 1, {{"max_size", "1"}}), grayRow({180, 180, 180, 180, 100, 100}));
}

// The plain rule of the area opening: the highest level t at or below a byte's value whose
// 8-connected region of bytes >= t around it holds at least `keep` pixels (else the image's lowest).
Pixels plainAreaOpening(const Pixels& image, int width, int height, int keep) {
    Pixels out(image.size());
    for (int c = 0; c < 3; ++c) {
        // The lowest byte of the channel is the fallback when no level above it gives a large
        // enough region.
        int lowest = 255;
        for (std::size_t i = c; i < image.size(); i += 3) lowest = std::min<int>(lowest, image[i]);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                int result = lowest;
                // Levels are tried from the byte's own value downwards, so the first one that
                // succeeds is the highest; the pixel itself always passes since t never exceeds
                // its value.
                for (int t = byteAt(image, width, x, y, c); t > lowest; --t) {
                    // The flood fill restarts for every level, because a lower level can join
                    // pixels that a higher one kept apart.
                    std::vector<char> seen(static_cast<std::size_t>(width) * height, 0);
                    std::vector<int> stack = {y * width + x};
                    seen[y * width + x] = 1;
                    int area = 0;
                    // The fill stops as soon as the area reaches keep; only whether it reaches
                    // keep matters, not the exact size.
                    while (!stack.empty() && area < keep) {
                        const int p = stack.back();
                        stack.pop_back();
                        ++area;
                        // The 3 x 3 neighbourhood, clipped to the image, makes regions
                        // 8-connected, as the diagonal pair in the salt test shows.
                        for (int v = std::max(p / width - 1, 0); v <= std::min(p / width + 1, height - 1); ++v) {
                            for (int u = std::max(p % width - 1, 0); u <= std::min(p % width + 1, width - 1); ++u) {
                                if (!seen[v * width + u] && byteAt(image, width, u, v, c) >= t) {
                                    seen[v * width + u] = 1;
                                    stack.push_back(v * width + u);
                                }
                            }
                        }
                    }
                    if (area >= keep) {
                        result = t;
                        break;
                    }
                }
                out[(static_cast<std::size_t>(y) * width + x) * 3 + c] = static_cast<unsigned char>(result);
            }
        }
    }
    return out;
}

Pixels inverted(Pixels image) {
    // Inverting turns dark specks into light ones, so the same opening removes pepper.
    for (unsigned char& byte : image) byte = static_cast<unsigned char>(255 - byte);
    return image;
}

// remove: 0 both (salt first), 1 salt, 2 pepper.
Pixels plainSaltPepper(const Pixels& image, int width, int height, int maxSize, int remove) {
    Pixels out = image;
    // keep is maxSize + 1, so regions of at most maxSize pixels are lowered; salt runs first and
    // pepper then works on its result.
    if (remove != 2) out = plainAreaOpening(out, width, height, maxSize + 1);
    if (remove != 1) out = inverted(plainAreaOpening(inverted(out), width, height, maxSize + 1));
    return out;
}

TEST(SaltPepperTest, MatchesThePlainRuleOnRandomImages) {
    unsigned seed = 900;
    for (const Shape& shape : testShapes()) {
        // Two levels give black and white specks, five give plateaus at several heights, 256 gives
        // mostly distinct values.
        for (int levels : {2, 5, 256}) {
            const Pixels image = randomImage(shape.width, shape.height, ++seed, levels);
            for (int maxSize : {1, 2, 3, 6}) {
                for (int remove : {0, 1, 2}) {
                    const std::string m = std::to_string(maxSize), r = std::to_string(remove);
                    EXPECT_EQ(removeSpecks(image, shape.width, shape.height,
                                           {{"max_size", m.c_str()}, {"remove", r.c_str()}}),
                              plainSaltPepper(image, shape.width, shape.height, maxSize, remove))
                        << shape.width << "x" << shape.height << " levels " << levels << " max_size " << maxSize
                        << " remove " << remove;
                }
            }
        }
    }
}

TEST(SaltPepperTest, MatchesThePlainRuleOnThePhotograph) {
    const Photo photo = samplePhoto();
    constexpr int kWidth = 41, kHeight = 29;  // a piece across a coin's rim
    // The piece is taken at x 80, y 60; these assertions stop the test before reading past the
    // photograph.
    ASSERT_GE(photo.width, 80 + kWidth);
    ASSERT_GE(photo.height, 60 + kHeight);
    Pixels piece(static_cast<std::size_t>(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y) {
        const unsigned char* from =
            photo.pixels.data() + ((static_cast<std::size_t>(y) + 60) * photo.width + 80) * 3;
        std::copy(from, from + kWidth * 3, piece.begin() + static_cast<std::ptrdiff_t>(y) * kWidth * 3);
    }
    for (int maxSize : {1, 4, 12}) {
        const std::string m = std::to_string(maxSize);
        // Without a remove setting the module is compared with both passes, salt first.
        EXPECT_EQ(removeSpecks(piece, kWidth, kHeight, {{"max_size", m.c_str()}}),
                  plainSaltPepper(piece, kWidth, kHeight, maxSize, 0))
            << "max_size " << maxSize;
    }
}

// ---- Settings out of range and small images -----------------------------------------------------

// Extreme or malformed settings on every image from 1 x 1 to 7 x 7: clamped as each module says
// (or the image left alone), never a read or write outside the image.
TEST(ImageFiltersTest, ExtremeSettingsAreClampedOnSmallImages) {
    struct Case {
        const char* value;
        // Empty and non-numeric text are read as 0, as the expected results below assume.
        int asInt;  // the value the module reads, before clamping
    };
    const std::vector<Case> values = {
        {"0", 0}, {"-1", -1}, {"-2147483648", -2147483647 - 1}, {"2147483647", 2147483647}, {"2", 2}, {"4", 4},
        {"", 0},  {"abc", 0}};
    unsigned seed = 1100;
    for (int h = 1; h <= 7; ++h) {
        for (int w = 1; w <= 7; ++w) {
            const Pixels image = randomImage(w, h, ++seed, 4);
            for (const Case& v : values) {
                // The expected clamps: radius 1..500, block 1..1000, window side 3..31, threshold
                // and offset 0..255, max size 1..100; so -1 gives offset 0 and 2147483647 gives
                // window 31.
                const int radius = std::clamp(v.asInt, 1, 500), block = std::clamp(v.asInt, 1, 1000);
                const int side = std::clamp(v.asInt, 3, 31), level = std::clamp(v.asInt, 0, 255);
                const int maxSize = std::clamp(v.asInt, 1, 100);
                // The same text sets the radius and the offset, and the mode is left at its
                // default, compared with subtract mode.
                EXPECT_EQ(flatten(image, w, h, {{"radius", v.value}, {"offset", v.value}}),
                          plainFlatten(image, w, h, radius, false, level))
                    << w << "x" << h << " \"" << v.value << "\"";
                EXPECT_EQ(suppress(image, w, h, {{"window_size", v.value}, {"threshold", v.value}}),
                          plainAllDirections(image, w, h, side, level))
                    << w << "x" << h << " \"" << v.value << "\"";
                // Across the edge has no plain rule here, so only its output is checked: each byte
                // is either cleared or kept as it was.
                const Pixels across = suppress(image, w, h, {{"window_size", v.value}, {"along_gradient", "1"}});
                for (std::size_t i = 0; i < image.size(); ++i) ASSERT_TRUE(across[i] == 0 || across[i] == image[i]);
                EXPECT_EQ(pixelate(image, w, h, {{"block_width", v.value}, {"block_height", v.value}, {"grid", "1"}}),
                          plainPixelate(image, w, h, block, block, false, true))
                    << w << "x" << h << " \"" << v.value << "\"";
                EXPECT_EQ(removeSpecks(image, w, h, {{"max_size", v.value}}), plainSaltPepper(image, w, h, maxSize, 0))
                    << w << "x" << h << " \"" << v.value << "\"";
            }
            // Modes and choices outside their lists leave the image alone.
            for (const char* choice : {"-1", "2", "3", "100"}) {
                EXPECT_EQ(flatten(image, w, h, {{"mode", choice}}), image) << choice;
                // For remove, 2 is the valid pepper choice and would change the image, so it is
                // skipped.
                if (std::string(choice) != "2") {
                    EXPECT_EQ(removeSpecks(image, w, h, {{"remove", choice}}), image) << choice;
                }
            }
        }
    }
}

}  // namespace
}  // namespace oc::testing
