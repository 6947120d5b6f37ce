// Clean and Fill on one removeSmallRegions: exact results on small pictures, the plain rule on
// random images and the photograph, both connectivities, the border rule, the size clamps, the
// shoreline average and checkerboards of 131072 one-pixel regions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "modules/morphology/region_reference.h"
#include "modules/sample_photo.h"

namespace oc::testing {
namespace {

// Runs the Clean module on its own copy of the image and returns that copy as the run left it. A
// null size leaves blob_size at the module's default, and every call expects run to report 1.
Pixels runClean(Pixels image, int width, int height, const char* size, bool checkBorder = false, bool four = false) {
    ModuleRunner runner(modules::CleanCoreDefinition, "Clean");
    if (size != nullptr) runner.set("blob_size", size);
    runner.set("check_border", checkBorder ? "TRUE" : "FALSE");
    runner.set("four_pixel_connectivity", four ? "TRUE" : "FALSE");
    EXPECT_EQ(runner.run(image, width, height), 1);
    return image;
}

// Does the same for Fill. Its size parameter is named "size" rather than "blob_size", and it also
// sets fill_with_average_color.
Pixels runFill(Pixels image, int width, int height, const char* size, bool checkBorder = false, bool four = false,
               bool average = false) {
    ModuleRunner runner(modules::FillCoreDefinition, "Fill");
    if (size != nullptr) runner.set("size", size);
    runner.set("check_border", checkBorder ? "TRUE" : "FALSE");
    runner.set("four_pixel_connectivity", four ? "TRUE" : "FALSE");
    runner.set("fill_with_average_color", average ? "TRUE" : "FALSE");
    EXPECT_EQ(runner.run(image, width, height), 1);
    return image;
}

// A 9 x 8 picture whose '#' pixels are the objects. It has single pixels in the corners (0,0),
// (8,0) and (8,7), a 2 x 2 block at (2..3, 1..2), the diagonal pair (7,2)-(6,3), a single pixel at
// (1,4), and an 8-pixel ring at (4..6, 5..7) that touches the last row.
const std::vector<std::string> kObjects = {
    "#.......#",
    "..##.....",
    "..##...#.",
    "......#..",
    ".#.......",
    "....###..",
    "....#.#..",
    "....###.#",
};

// No region has fewer pixels than a limit of one, so nothing changes, with or without
// check_border.
TEST(CleanTest, DefaultBlobSizeOneChangesNothing) {
    const Pixels image = picture(kObjects);
    EXPECT_EQ(runClean(image, 9, 8, nullptr), image);
    EXPECT_EQ(runClean(image, 9, 8, nullptr, true), image);
}

// A size of 0 removes regions of any size, so only the regions touching the border remain: the
// three corner pixels and the ring.
TEST(CleanTest, SizeZeroBlackensEveryObjectAwayFromTheBorder) {
    // The ring touches the last row and stays, with the corner pixels.
    EXPECT_EQ(asRows(runClean(picture(kObjects), 9, 8, "0"), 9), (std::vector<std::string>{
                                                                    "#.......#",
                                                                    ".........",
                                                                    ".........",
                                                                    ".........",
                                                                    ".........",
                                                                    "....###..",
                                                                    "....#.#..",
                                                                    "....###.#",
                                                                }));
    // With check_border the regions on the border count too, so every object goes and the picture
    // becomes all black.
    EXPECT_EQ(runClean(picture(kObjects), 9, 8, "0", true), picture(std::vector<std::string>(8, ".........")));
}

// A size of 2 removes only one-pixel objects away from the border, so (1,4) goes. The 4-pixel
// block stays.
TEST(CleanTest, BlobSizeCountsPixelsPerConnectivity) {
    // Eight-connected the diagonal pair (6,3)-(7,2) is one object of 2 pixels; four-connected two of 1.
    EXPECT_EQ(asRows(runClean(picture(kObjects), 9, 8, "2"), 9), (std::vector<std::string>{
                                                           "#.......#",
                                                           "..##.....",
                                                           "..##...#.",
                                                           "......#..",
                                                           ".........",
                                                           "....###..",
                                                           "....#.#..",
                                                           "....###.#",
                                                       }));
    // Four-connected, (7,2) and (6,3) are separate one-pixel objects, so both go along with (1,4).
    EXPECT_EQ(asRows(runClean(picture(kObjects), 9, 8, "2", false, true), 9), (std::vector<std::string>{
                                                                       "#.......#",
                                                                       "..##.....",
                                                                       "..##.....",
                                                                       ".........",
                                                                       ".........",
                                                                       "....###..",
                                                                       "....#.#..",
                                                                       "....###.#",
                                                                   }));
    // The ring (8 pixels) touches the last row: kept until check_border.
    EXPECT_EQ(asRows(runClean(picture(kObjects), 9, 8, "9"), 9), (std::vector<std::string>{
                                                          "#.......#",
                                                          ".........",
                                                          ".........",
                                                          ".........",
                                                          ".........",
                                                          "....###..",
                                                          "....#.#..",
                                                          "....###.#",
                                                      }));
    // With check_border every object counts, and all of them are below 9: the ring with 8 pixels,
    // the block with 4 and the single pixels. The result is all black.
    EXPECT_EQ(runClean(picture(kObjects), 9, 8, "9", true), picture(std::vector<std::string>(8, ".........")));
}

// An 11 x 8 picture. The left box holds a 6-pixel hole at (2..4, 2..3) and the right box a 1-pixel
// hole at (8,2). The background pixel at (7,6) reaches (8,5) only through a corner.
TEST(FillTest, DefaultFillsEveryHoleAwayFromTheBorder) {
    const std::vector<std::string> rows = {
        "...........",
        ".#####.###.",
        ".#...#.#.#.",
        ".#...#.###.",
        ".#####.....",
        "......##...",
        "......#.#..",
        "......##...",
    };
    // Eight-connected the background at (7,6) leaks through its corners to the outside.
    EXPECT_EQ(asRows(runFill(picture(rows), 11, 8, nullptr), 11), (std::vector<std::string>{
                                                                     "...........",
                                                                     ".#####.###.",
                                                                     ".#####.###.",
                                                                     ".#####.###.",
                                                                     ".#####.....",
                                                                     "......##...",
                                                                     "......#.#..",
                                                                     "......##...",
                                                                 }));
    // Four-connected it is a hole.
    EXPECT_EQ(asRows(runFill(picture(rows), 11, 8, nullptr, false, true), 11), (std::vector<std::string>{
                                                                                  "...........",
                                                                                  ".#####.###.",
                                                                                  ".#####.###.",
                                                                                  ".#####.###.",
                                                                                  ".#####.....",
                                                                                  "......##...",
                                                                                  "......###..",
                                                                                  "......##...",
                                                                              }));
    // The size limit: the hole of 6 pixels stays with size 6 and goes with 7.
    EXPECT_EQ(asRows(runFill(picture(rows), 11, 8, "6"), 11), (std::vector<std::string>{
                                                                 "...........",
                                                                 ".#####.###.",
                                                                 ".#...#.###.",
                                                                 ".#...#.###.",
                                                                 ".#####.....",
                                                                 "......##...",
                                                                 "......#.#..",
                                                                 "......##...",
                                                             }));
    // Both holes, of 6 pixels and 1 pixel, are below 7, so size 7 fills exactly what size 0 fills.
    EXPECT_EQ(runFill(picture(rows), 11, 8, "7"), runFill(picture(rows), 11, 8, "0"));
    // With check_border the background touching the border is a region too: all of it is filled.
    EXPECT_EQ(runFill(picture(rows), 11, 8, nullptr, true), filledImage(11, 8, 255, 255, 255));
}

// A 5 x 6 ring of the colours 'a' and 'z' around a two-pixel hole at (2,2) and (2,3), filled with
// the average of its four-side contacts.
TEST(FillTest, AverageColourOfTheShoreline) {
    // A hole of two pixels in a ring of two colours. Its side contacts: (2,2) meets a left, z right,
    // a above; (2,3) meets a left, z right, z below.
    const Pixels image = picture({
        ".....",
        ".aaz.",
        ".a.z.",
        ".a.z.",
        ".azz.",
        ".....",
    });
    // Six contacts, three of 'a' and three of 'z'. The integer division truncates in the same way
    // as the plain rule.
    const auto average = static_cast<unsigned char>((3 * 'a' + 3 * 'z') / 6);
    Pixels expected = image;
    setPixel(expected, 5, 2, 2, average, average, average);
    setPixel(expected, 5, 2, 3, average, average, average);
    // Uses the default size and eight-connectivity with the average turned on. Every pixel outside
    // the hole must stay as it was.
    EXPECT_EQ(runFill(image, 5, 6, nullptr, false, false, true), expected);
}

// A 300 x 300 image with the frame set in a loop. Its interior from (1,1) to (298,298) is one
// black hole.
TEST(FillTest, AverageColourDividesByTheContactsAndSkipsRegionsWithout) {
    // A frame of pixels around one hole of 298 x 298: byte 0 is 255 in the first row, 1 elsewhere.
    // Each side of the hole meets the frame 298 times; the average is taken over those contacts,
    // not over the hole's pixels.
    const int side = 300;
    // Starts from all black. The frame loop then sets bytes 1 and 2 to 255 on all four edges.
    Pixels image(static_cast<std::size_t>(side) * side * 3, 0);
    for (int i = 0; i < side; ++i) {
        for (const auto& [x, y] : {std::pair{i, 0}, std::pair{i, side - 1}, std::pair{0, i}, std::pair{side - 1, i}}) {
            // Byte 0 is 255 on row 0, including its corners, and 1 everywhere else on the frame.
            setPixel(image, side, x, y, y == 0 ? 255 : 1, 255, 255);
        }
    }
    const Pixels filled = runFill(image, side, side, nullptr, false, false, true);
    // There are 298 top contacts of 255 and 3 x 298 contacts of 1. This gives 298 x 258 / 1192 =
    // 64.5, truncated to 64. Dividing by the hole's 298 x 298 pixels would give a far smaller
    // value.
    const auto byte0 = static_cast<unsigned char>((298 * 255 + 3 * 298 * 1) / (4 * 298));
    // Checks two opposite corners of the hole and its centre.
    for (const auto& [x, y] : {std::pair{1, 1}, std::pair{150, 150}, std::pair{298, 298}}) {
        // The expected value holds byte 0 in bits 16 to 23, with bytes 1 and 2 at 255.
        EXPECT_EQ(pixelAt(filled, side, x, y), (std::uint32_t{byte0} << 16) | 0xFFFFu);
    }
    // An all-black image: with check_border its one background region has no shoreline.
    const Pixels black(30 * 20 * 3, 0);
    // With check_border the whole black image is one region with no non-region neighbour. Its
    // contact count is zero, so the average leaves it untouched, in both connectivities.
    EXPECT_EQ(runFill(black, 30, 20, nullptr, true, false, true), black);
    EXPECT_EQ(runFill(black, 30, 20, nullptr, true, true, true), black);
}

// The reference result is size 0. Each listed text, whether negative, not a number, empty, huge or
// an expression, is expected to give that same result on this 72-pixel image.
TEST(SmallRegionsTest, SizesAreClampedAndReadAsValueTexts) {
    const Pixels image = picture(kObjects);
    const Pixels awayFromBorderRemoved = runClean(image, 9, 8, "0");
    EXPECT_NE(awayFromBorderRemoved, image);
    for (const char* size : {"-5", "abc", "", "999999999999", "100000000", "[1000*1000*1000]"}) {
        EXPECT_EQ(runClean(image, 9, 8, size), awayFromBorderRemoved) << size;
    }
    // A 5 x 5 ring around a one-pixel hole at (2,2).
    const Pixels holes = picture({".....", ".###.", ".#.#.", ".###.", "....."});
    const Pixels filledHoles = picture({".....", ".###.", ".###.", ".###.", "....."});
    // A negative size fills like size 0.
    EXPECT_EQ(runFill(holes, 5, 5, "-7"), filledHoles);
    // Size 1 keeps the hole, since 1 pixel is not fewer than 1. Size 2 fills it.
    EXPECT_EQ(runFill(holes, 5, 5, "1"), holes);
    EXPECT_EQ(runFill(holes, 5, 5, "2"), filledHoles);
    // A hole of 1001 x 1001 pixels: larger sizes read as 1000000, which it does not stay below.
    const int side = 1003;
    // Starts all white, then clears rows and columns 1 to 1001, leaving a one-pixel white frame.
    Pixels big(static_cast<std::size_t>(side) * side * 3, 255);
    for (int y = 1; y < side - 1; ++y) std::fill_n(big.begin() + (static_cast<std::size_t>(y) * side + 1) * 3, (side - 2) * 3, 0);
    EXPECT_EQ(runFill(big, side, side, "5000000"), big);
    // Left unclamped, 1002002 would be just above the hole's 1002001 pixels and would fill it. The
    // hole staying shows that the size was clamped below that.
    EXPECT_EQ(runFill(big, side, side, "1002002"), big);
    // Size 0 fills the hole, so the whole image turns white.
    EXPECT_EQ(runFill(big, side, side, "0"), Pixels(big.size(), 255));
}

TEST(SmallRegionsTest, FollowThePlainRuleOnRandomImagesAndThePhotograph) {
    // Each case has the fields objects, limit, checkBorder, fourConnected, average and value. The
    // Clean cases use value 0, so the plain rule paints removed objects black. The Fill cases use
    // 255 or the shoreline average.
    const std::vector<RegionCase> cases = {
        {true, 0, false, false, false, 0},  {true, 5, false, true, false, 0},  {true, 40, true, false, false, 0},
        {false, 0, false, false, false, 255}, {false, 3, true, true, false, 255}, {false, 0, false, true, true, 0},
        {false, 50, true, false, true, 0},
    };
    std::vector<std::pair<Pixels, std::pair<int, int>>> images;
    unsigned seed = 1;
    // Three densities at each of four sizes, with seeds 2 to 13. The 3 x 3 image has only its
    // centre off the border.
    for (const auto& [w, h] : {std::pair{3, 3}, std::pair{17, 5}, std::pair{64, 48}, std::pair{101, 37}}) {
        for (int percent : {20, 45, 70}) images.push_back({randomObjects(w, h, ++seed, percent), {w, h}});
    }
    const Photo photo = samplePhoto();
    // The photograph is used only when it loaded, which shows as a width above 0. Two thresholds
    // give two black and white images.
    if (photo.width > 0) {
        images.push_back({thresholded(photo.pixels, 128), {photo.width, photo.height}});
        images.push_back({thresholded(photo.pixels, 90), {photo.width, photo.height}});
    }
    for (const auto& [image, size] : images) {
        const auto [w, h] = size;
        for (const RegionCase& c : cases) {
            // Passes the limit as decimal text, the same form the module reads from its
            // parameters.
            const std::string limit = std::to_string(c.limit);
            // The objects field picks Clean for object regions and Fill for background regions.
            const Pixels ours = c.objects ? runClean(image, w, h, limit.c_str(), c.checkBorder, c.fourConnected)
                                          : runFill(image, w, h, limit.c_str(), c.checkBorder, c.fourConnected, c.average);
            EXPECT_EQ(ours, plainRemoveSmallRegions(image, w, h, c))
                << w << "x" << h << " objects " << c.objects << " limit " << c.limit << " border " << c.checkBorder
                << " four " << c.fourConnected << " average " << c.average;
        }
    }
}

TEST(SmallRegionsTest, CheckerboardsOfOnePixelRegions) {
    const int side = 512;
    // A 512 x 512 black board. A pixel turns white where x + y is even, so (0,0) is white.
    Pixels board(static_cast<std::size_t>(side) * side * 3, 0);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if ((x + y) % 2 == 0) setPixel(board, side, x, y, 255, 255, 255);
        }
    }
    // Four-connected, every pixel is its own region, giving 512 x 512 / 2 = 131072 of each colour.
    // The ASSERTs stop the test if the board is not built as intended.
    int whites = 0, blacks = 0;
    floodRegions(board, side, side, true, true, &whites);
    floodRegions(board, side, side, false, true, &blacks);
    ASSERT_EQ(whites, 131072);
    ASSERT_EQ(blacks, 131072);
    // Four-connected every white pixel is an object of its own: those away from the border go.
    const Pixels cleaned = runClean(board, side, side, "2", false, true);
    EXPECT_EQ(cleaned, plainRemoveSmallRegions(board, side, side, {true, 2, false, true, false, 0}));
    // The sum 2 + 2 is even, so (2,2) is a white pixel away from the border and is removed.
    EXPECT_EQ(pixelAt(cleaned, side, 2, 2), 0u);
    // (0,0) lies on the border, so it stays white.
    EXPECT_EQ(pixelAt(cleaned, side, 0, 0), 0xFFFFFFu);
    // and every black pixel away from the border is a hole.
    const Pixels filled = runFill(board, side, side, nullptr, false, true);
    EXPECT_EQ(filled, plainRemoveSmallRegions(board, side, side, {false, 0, false, true, false, 255}));
    // The sum 1 + 2 is odd, so (1,2) is an inner black pixel and turns white.
    EXPECT_EQ(pixelAt(filled, side, 1, 2), 0xFFFFFFu);
    // Eight-connected the whites are one object touching the border: nothing changes.
    EXPECT_EQ(runClean(board, side, side, "0"), board);
    EXPECT_EQ(runFill(board, side, side, nullptr), board);
    // With check_border the whole white object goes.
    EXPECT_EQ(runClean(board, side, side, "0", true), Pixels(board.size(), 0));
}

}  // namespace
}  // namespace oc::testing
