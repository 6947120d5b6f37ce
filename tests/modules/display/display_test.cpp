/*
 * Tests the display modules by drawing on small TestImage canvases and checking pixels. Each test
 * builds a module with makeModule, which attaches it and sets parameters before loading them, then
 * calls run and checks single pixels by colour, total set counts, or counts inside a box from
 * setIn. Several tests first publish values to the shared variable store that the module reads
 * through its map settings. Positions show that memory row 0 is the bottom of the displayed
 * picture, so corners and percentages are checked against high or low memory rows.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/module_definition.h"
#include "image/canvas_fixture.h"
#include "image/gif_fixture.h"
#include "modules/definitions.h"
#include "vars/variable_store.h"

namespace oc::modules {
namespace {

using test::TestImage;
using Settings = std::vector<std::pair<const char*, const char*>>;

// Parameters must be set after attaching and before loadParameters, which reads them. EXPECT
// rather than ASSERT lets a failed attach still report the later checks.
std::unique_ptr<ModuleCore> makeModule(const ModuleDefinition& definition, const char* name,
                                       const Settings& settings) {
    std::unique_ptr<ModuleCore> module(definition.create());
    EXPECT_TRUE(attachAndInitialize(module.get(), name));
    for (auto [key, value] : settings) module->setParameter(key, value);
    module->loadParameters();
    return module;
}

// Only the pixel buffer and size are passed; the two other inputs are null and the last argument
// is 0.
void run(ModuleCore& module, TestImage& image) {
    const Canvas c = image.canvas();
    module.process(c.pixels, nullptr, nullptr, c.width, c.height, 0);
}

// With blue, green, red byte order, red means the third byte is 255 and the other two are 0.
bool isRed(const TestImage& image, int x, int y) {
    const unsigned char* p = image.pixel(x, y);
    return p[0] == 0 && p[1] == 0 && p[2] == 255;
}

// Points in set must come out red and points in clear must stay untouched.
struct ShapeCase {
    const ModuleDefinition* definition;
    Settings settings;
    std::vector<std::pair<int, int>> set, clear;
};

TEST(DisplayShapes, StaticPositionsDrawTheShapeInItsColor) {
    const ShapeCase cases[] = {
        {&DisplayLineCoreDefinition, {{"x_start", "2"}, {"y_start", "3"}, {"x_end", "30"}, {"y_end", "3"}},
         {{2, 3}, {30, 3}, {16, 3}}, {{31, 3}, {16, 4}}},
        {&DisplayArrowCoreDefinition, {{"x_start", "2"}, {"y_start", "10"}, {"x_end", "35"}, {"y_end", "10"}},
         {{2, 10}, {35, 10}, {30, 12}}, {{36, 10}, {10, 12}}},
        {&DisplayCircleCoreDefinition, {{"x", "20"}, {"y", "15"}, {"radius", "8"}},
         {{28, 15}, {20, 23}, {12, 15}}, {{20, 15}, {29, 15}}},
        {&DisplayCircleCoreDefinition,
         {{"x", "20"}, {"y", "15"}, {"radius", "8"}, {"start_angle", "0"}, {"end_angle", "90"}, {"fill_shape", "TRUE"}},
         {{28, 15}, {20, 23}, {23, 18}}, {{12, 15}, {20, 7}}},
        {&DisplayRectangleCoreDefinition,
         {{"x_1", "5"}, {"y_1", "5"}, {"x_2", "25"}, {"y_2", "5"}, {"x_3", "25"}, {"y_3", "20"}, {"x_4", "5"},
          {"y_4", "20"}, {"fill_shape", "TRUE"}},
         {{5, 5}, {25, 20}, {15, 12}}, {{26, 12}, {15, 21}}},
        {&DisplayTriangleCoreDefinition,
         {{"x_start", "5"}, {"y_start", "5"}, {"x_middle", "35"}, {"y_middle", "5"}, {"x_end", "20"}, {"y_end", "25"},
          {"thickness", "3"}},
         {{5, 5}, {20, 25}, {20, 6}}, {{20, 12}, {2, 5}}},
        {&DisplayPointCoreDefinition, {{"x_coord", "20"}, {"y_coord", "15"}, {"shape_index", "7"}, {"size_index", "6"}},
         {{26, 15}, {20, 21}}, {{20, 15}}},
    };
    // Each case gets a fresh 40x30 image, so one shape cannot leak into the next check.
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.definition->className);
        TestImage image(40, 30);
        auto module = makeModule(*c.definition, "shape", c.settings);
        run(*module, image);
        for (auto [x, y] : c.set) EXPECT_TRUE(isRed(image, x, y)) << x << "," << y;
        for (auto [x, y] : c.clear) EXPECT_FALSE(image.isSet(x, y)) << x << "," << y;
    }
}

// With display_as_annotation the drawing moves from process to annotate, and clear_image wipes the
// image first.
TEST(DisplayShapes, AnnotationPassAndClearImage) {
    const Settings line = {{"x_start", "1"}, {"y_start", "1"}, {"x_end", "8"}, {"y_end", "1"}, {"color_index", "7"}};
    Settings annotated = line;
    annotated.push_back({"display_as_annotation", "TRUE"});
    annotated.push_back({"clear_image", "TRUE"});
    auto module = makeModule(DisplayLineCoreDefinition, "annotated_line", annotated);
    TestImage image(10, 4);
    Canvas c = image.canvas();
    // Pixel (9, 3) is 3 * (3 * 10 + 9) = 117 bytes in. c points into the image's memory, so this
    // write and the later annotate reach the image's own pixels.
    c.pixels[3 * (3 * 10 + 9)] = 77;  // something the clear must remove
    run(*module, image);
    EXPECT_EQ(image.countSet(), 1);  // the processing pass leaves the image alone
    module->annotate(c.pixels, nullptr, nullptr, c.width, c.height, 0);
    // The stray pixel is cleared and the line from x 1 to 8 adds 8 pixels.
    EXPECT_EQ(image.countSet(), 8);
    // Colour index 7 is checked here by its second byte.
    EXPECT_EQ(image.pixel(4, 1)[1], 255);
}

TEST(DisplayShapes, VariableAndListSources) {
    publishInt("DL_X0", 3);
    publishInt("DL_Y0", 2);
    // Display mode 1 takes positions from variables or expressions: "[DL_X0*3]" gives 9, so the
    // line runs from (3, 2) to (9, 2), which is 7 pixels.
    auto byVariables = makeModule(DisplayLineCoreDefinition, "line_vars",
                                  {{"display_mode", "1"}, {"x_start_map", "DL_X0"}, {"y_start_map", "DL_Y0"},
                                   {"x_end_map", "[DL_X0*3]"}, {"y_end_map", "2"}});
    TestImage image(20, 10);
    run(*byVariables, image);
    EXPECT_TRUE(isRed(image, 3, 2));
    EXPECT_TRUE(isRed(image, 9, 2));
    EXPECT_EQ(image.countSet(), 7);

    // List mode reads groups of four: (1,1)-(1,8) and (5,1)-(5,8) add 8 pixels each, 16 in all,
    // and the lone 9 is ignored.
    const std::int32_t list[] = {1, 1, 1, 8, 5, 1, 5, 8, 9};  // two lines and an incomplete third
    variableStore().putIntArray("DL_LIST", list, 9);
    auto byList = makeModule(DisplayLineCoreDefinition, "line_list", {{"display_mode", "2"}, {"xy_list_map", "DL_LIST"}});
    TestImage listed(20, 10);
    run(*byList, listed);
    EXPECT_EQ(listed.countSet(), 16);
    EXPECT_TRUE(isRed(listed, 5, 8));
}

TEST(DisplayPoint, VariableArrayAndSizeList) {
    const std::int32_t xs[] = {2, 10, 18}, ys[] = {3, 5};
    variableStore().putIntArray("DP_X", xs, 3);
    variableStore().putIntArray("DP_Y", ys, 2);
    // Data source 0 pairs separate x and y arrays, so (18, ?) has no partner and is dropped.
    auto byVariables = makeModule(DisplayPointCoreDefinition, "points",
                                  {{"data_source", "0"}, {"x_variable", "DP_X"}, {"y_variable", "DP_Y"}, {"shape_index", "1"}});
    TestImage image(20, 10);
    run(*byVariables, image);
    EXPECT_EQ(image.countSet(), 2);  // pairs up to the shorter list
    EXPECT_TRUE(isRed(image, 2, 3));
    EXPECT_TRUE(isRed(image, 10, 5));

    const std::int32_t xy[] = {4, 4, 7, 1};
    variableStore().putIntArray("DP_XY", xy, 4);
    // Data source 1 reads interleaved pairs (4,4) and (7,1). The shape is given by name, and the
    // count of 2 shows one pixel per point.
    auto byArray = makeModule(DisplayPointCoreDefinition, "pairs", {{"data_source", "1"}, {"xy_variable", "DP_XY"}, {"shape_index", "dot"}});
    TestImage pairs(20, 10);
    run(*byArray, pairs);
    EXPECT_EQ(pairs.countSet(), 2);
    EXPECT_TRUE(isRed(pairs, 7, 1));

    // The size list shows 50 for index 22: a filled square reaching 50 pixels from its centre.
    auto large = makeModule(DisplayPointCoreDefinition, "large",
                            {{"x_coord", "0"}, {"y_coord", "0"}, {"shape_index", "4"}, {"size_index", "22"}});
    // The centre is at the corner, so the square reaches (50, 50) but not column 51.
    TestImage big(60, 60);
    run(*large, big);
    EXPECT_TRUE(big.isSet(50, 50));
    EXPECT_FALSE(big.isSet(51, 0));
}

// Extreme integers, huge and negative thicknesses and out-of-range angles only need to keep every
// write inside the buffer; guardsIntact checks the memory around it.
TEST(DisplayShapes, HostileSettingsStayInsideTheImage) {
    const std::string far = std::to_string(INT_MIN), near = std::to_string(INT_MAX);
    const std::pair<const ModuleDefinition*, Settings> cases[] = {
        {&DisplayLineCoreDefinition, {{"x_start", far.c_str()}, {"y_start", near.c_str()}, {"x_end", near.c_str()},
                                      {"y_end", far.c_str()}, {"thickness", "1e30"}}},
        {&DisplayCircleCoreDefinition, {{"x", near.c_str()}, {"radius", near.c_str()}, {"thickness", "50"}}},
        {&DisplayCircleCoreDefinition, {{"radius", "-40"}, {"start_angle", "-999"}, {"end_angle", "99999"}}},
        {&DisplayArrowCoreDefinition, {{"x_end", far.c_str()}, {"line_thickness", "-3"}, {"head_thickness", near.c_str()}}},
        {&DisplayPointCoreDefinition, {{"x_coord", far.c_str()}, {"shape_index", "12"}, {"size_index", near.c_str()}}},
        {&DisplayTextCoreDefinition, {{"static_text", "\xff\x80 text"}, {"x_coord", near.c_str()}, {"dim_background", "1"}}},
        {&DisplayTextCoreDefinition, {{"static_text", "x"}, {"data_source", "4"}, {"x_percent", near.c_str()},
                                      {"y_percent", far.c_str()}, {"relative_index", "99"}}},
    };
    for (const auto& [definition, settings] : cases) {
        TestImage image(12, 9);
        auto module = makeModule(*definition, "hostile", settings);
        run(*module, image);
        EXPECT_TRUE(image.guardsIntact()) << definition->className;
    }
    // A 0x0 image with fill and clear must also write nothing.
    TestImage empty(0, 0);
    auto module = makeModule(DisplayRectangleCoreDefinition, "empty", {{"x_2", "5"}, {"fill_shape", "1"}, {"clear_image", "1"}});
    run(*module, empty);
    EXPECT_TRUE(empty.guardsIntact());
}

// Counts set pixels in a box, to see where a text block landed.
int setIn(const TestImage& image, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += image.isSet(x, y);
    return n;
}

TEST(DisplayText, WritesStaticAndVariableTextWhereAsked) {
    publishText("DT_MESSAGE", "Hello");
    auto fromVariable = makeModule(DisplayTextCoreDefinition, "text",
                                   {{"text_source", "1"}, {"text_variable", "DT_MESSAGE"}, {"x_coord", "5"}, {"y_coord", "40"}});
    TestImage image(120, 80);
    run(*fromVariable, image);
    // Text placed at (5, 40) must appear to the right of column 5 and from row 40 upward in
    // memory, and nowhere below row 39 or left of column 5.
    EXPECT_GT(setIn(image, 5, 40, 60, 60), 20);
    EXPECT_EQ(setIn(image, 0, 0, 119, 38), 0);
    EXPECT_EQ(setIn(image, 0, 0, 4, 79), 0);

    // With no text source or static text set, the module draws nothing.
    auto empty = makeModule(DisplayTextCoreDefinition, "no_text", {{"x_coord", "5"}, {"y_coord", "40"}});
    TestImage blank(120, 80);
    run(*empty, blank);
    EXPECT_EQ(blank.countSet(), 0);
}

TEST(DisplayText, RelativePositionAnchorsTheText) {
    // Data source 4 places by percentage with an anchor index: 100% and 100% with index 3 put "Hi"
    // in the corner of high columns and high memory rows.
    auto topRight = makeModule(DisplayTextCoreDefinition, "corner",
                               {{"static_text", "Hi"}, {"data_source", "4"}, {"x_percent", "100"},
                                {"y_percent", "100"}, {"relative_index", "3"}});
    TestImage image(100, 60);
    run(*topRight, image);
    EXPECT_GT(setIn(image, 70, 40, 99, 59), 10);
    EXPECT_EQ(setIn(image, 0, 0, 69, 59), 0);
}

TEST(DisplayVariables, ListsNamesAndValuesAtTheirPositions) {
    publishInt("DV_COUNT", 42);
    // Names are separated by newlines; the southwest block lands in low memory rows, the bottom of
    // the picture.
    auto module = makeModule(DisplayVariablesCoreDefinition, "vars", {{"southwest", "DV_COUNT\n"}, {"border_color_index", "6"}});
    TestImage image(160, 100);
    run(*module, image);
    EXPECT_GT(setIn(image, 0, 0, 100, 30), 20);
    EXPECT_EQ(setIn(image, 0, 40, 159, 99), 0);
    bool hasBorder = false;
    // Colour index 6 is expected to draw the border in red somewhere around the block.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x) hasBorder = hasBorder || isRed(image, x, y);
    EXPECT_TRUE(hasBorder);
}

TEST(DisplayDateTime, WritesInTheChosenCorner) {
    // Position 1 puts the date and time in the high memory rows, at least ten rows from the
    // bottom.
    auto module = makeModule(DisplayDateTimeCoreDefinition, "clock", {{"position", "1"}, {"format", "2"}});
    TestImage image(160, 100);
    run(*module, image);
    EXPECT_GT(setIn(image, 0, 70, 100, 99), 20);
    EXPECT_EQ(setIn(image, 0, 0, 159, 60), 0);
}

TEST(DisplayImage, DrawsAnImageFileUprightAndReportsUnreadableFiles) {
    // Two rows: the top row of the file red, the bottom row green.
    const auto gif = test::literalGif(2, 2, {1, 1, 2, 2}, false);
    const std::string path = testing::TempDir() + "display_image_test.gif";
    // The file is written so the module reads it back by path; it is removed after the checks.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(gif.data()), gif.size());
    auto module = makeModule(DisplayImageCoreDefinition, "picture",
                             {{"filename", path.c_str()}, {"x_coord", "1"}, {"y_coord", "1"}, {"width", "4"}});
    TestImage image(8, 6);
    run(*module, image);
    EXPECT_TRUE(isRed(image, 1, 2));   // the file's top row sits higher in memory rows
    // Width 4 stretches each file pixel to two columns, so columns 1 to 4 are covered and column 5
    // stays clear. Row 3 is also clear, so the height stays at the file's 2 rows.
    EXPECT_EQ(image.pixel(4, 1)[1], 255);  // green, stretched to 4 pixels wide
    EXPECT_FALSE(image.isSet(5, 1));
    EXPECT_FALSE(image.isSet(1, 3));
    std::remove(path.c_str());

    auto missing = makeModule(DisplayImageCoreDefinition, "missing", {{"filename", "/no/such/file.gif"}});
    TestImage untouched(8, 6);
    run(*missing, untouched);
    EXPECT_EQ(untouched.countSet(), 0);
    // The buffer starts zeroed, so if SYSTEM_ERROR is never written the search finds nothing and
    // the check fails.
    char error[512] = {};
    variableStore().getText("SYSTEM_ERROR", error, sizeof error);
    EXPECT_NE(std::string(error).find("/no/such/file.gif"), std::string::npos);
}

}  // namespace
}  // namespace oc::modules
