// The catalog as a host sees it: the list of names, module creation and the module descriptions.
#include <gtest/gtest.h>
#include <oculane/oculane.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Rows in the catalog, counting repeats; the same 243 rows hold 234 distinct names, so nine rows
// repeat an earlier name.
constexpr int kCatalogSize = 243;
// Compared byte for byte, the trailing space included; a tip starting with this text marks a
// module that is not built, and the tip tests strip exactly this many characters.
constexpr std::string_view kNotBuiltPrefix = "Not built yet (passes the image through unchanged). ";

// Asks for ten slots more than the expected size, so a longer list would come back with more than
// 243 names and fail the size check instead of being cut to fit.
std::vector<std::string> catalogNames() {
    std::vector<const char*> names(kCatalogSize + 10, nullptr);
    const int count = oc_getModuleList(names.data(), static_cast<int>(names.size()));
    // Only the first `count` slots were written; the names are copied into strings, so the
    // returned vector holds no pointers from the library.
    return {names.begin(), names.begin() + count};
}

// Keeps each name at its first position and drops later repeats, so "BottomHat" at positions 31
// and 32 yields one entry at the place of the first.
std::vector<std::string> distinctNames() {
    std::vector<std::string> distinct;
    std::set<std::string> seen;
    for (const std::string& name : catalogNames()) {
        if (seen.insert(name).second) distinct.push_back(name);
    }
    return distinct;
}

// Depends on oc_getModuleTip never returning null; the description tests below check that, even
// for names with no catalog row.
bool isNotBuilt(const char* name) { return std::string_view(oc_getModuleTip(name)).starts_with(kNotBuiltPrefix); }

class CatalogTest : public ::testing::Test {
protected:
    // Tests that create modules use this fixture so that oc_cleanup runs after each of them; the
    // tests that only read the list or the descriptions are plain TEST and skip it.
    void TearDown() override { oc_cleanup(); }
};

// ---- The list of names ----------------------------------------------------------------------

TEST(ModuleList, WritesTheFirstNamesInCatalogOrderAndNothingBeyond) {
    // Expected counts are min(max, 243) for positive max and 0 for zero or negative max; for
    // example 244 and 1000 both give 243.
    const struct {
        int max;
        int expected;
    } cases[] = {{1, 1}, {10, 10}, {242, 242}, {243, 243}, {244, 243}, {1000, 243}, {0, 0}, {-1, 0}, {-1000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.max);
        // The 1001 slots cover the largest max, 1000, so the call stays inside the buffer while
        // the check on out[expected] shows nothing was written past the count.
        std::vector<const char*> out(1001, nullptr);
        EXPECT_EQ(oc_getModuleList(out.data(), c.max), c.expected);
        for (int i = 0; i < c.expected; ++i) ASSERT_NE(out[i], nullptr);
        // For max 1000 the expected count is 243, so slot 243 must still hold the nullptr it
        // started with.
        EXPECT_EQ(out[c.expected], nullptr);
    }
    // A null output array yields 0 whatever max is.
    EXPECT_EQ(oc_getModuleList(nullptr, 10), 0);
}

TEST(ModuleList, HoldsTheCatalogOrderWithItsRepeats) {
    const std::vector<std::string> names = catalogNames();
    ASSERT_EQ(names.size(), 243u);
    const std::vector<std::string> firstTen = {
        "Blob_Replace", "Blob_Filter", "Blob_Label", "Blob_Colorize",      "Bilateral",
        "Bayer_Filter", "Rotate",      "Barcode",    "Background_Removal", "Geometric_Statistics"};
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 10), firstTen);
    // Positions counted from 1, as a user reads the list.
    const std::map<int, std::string> positions = {{16, "3D_Viewer"},
                                                  {31, "BottomHat"},
                                                  {32, "BottomHat"},
                                                  {35, "Calculate_Intersection"},
                                                  {36, "Calculate_Intersection"},
                                                  {110, "Image_Match"},
                                                  {111, "Image_Match"},
                                                  {112, "Image_Match"},
                                                  {145, "Open"},
                                                  {146, "Open"},
                                                  {160, "Blob_Colorize"},
                                                  {217, "Write_Images"},
                                                  {218, "Write_Images"},
                                                  {225, "Geometric_Statistics"},
                                                  {227, "Origin_Probe"},
                                                  {243, "Auto_Correlation"}};
    // The map keys count from 1, hence the minus one to index the vector.
    for (const auto& [position, name] : positions) EXPECT_EQ(names[position - 1], name) << "position " << position;
    // The nine repeated rows disappear, leaving 234; this number has to match the size of the
    // category table checked further down.
    EXPECT_EQ(distinctNames().size(), 234u);
}

// ---- Creation -------------------------------------------------------------------------------

TEST_F(CatalogTest, CreatesModulesByNameWithoutRegardToCase) {
    // Case is ignored in each direction; "else" and "end_if" also create modules, though they have
    // no descriptions.
    for (const char* name : {"Threshold", "THRESHOLD", "threshold", "blob_filter", "3d_viewer", "else", "end_if",
                             "ELSE", "Auto_Correlation", "OpenNI_Kinect", "Image_Match"}) {
        EXPECT_NE(oc_getModule(name), nullptr) << name;
    }
}

TEST_F(CatalogTest, EveryCallCreatesANewModule) {
    // Two calls with the same name must return distinct objects, so the catalog makes a new module
    // each time and never hands back a shared one.
    void* first = oc_getModule("Threshold");
    void* second = oc_getModule("Threshold");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
}

TEST_F(CatalogTest, RefusesNamesThatAreNotInTheCatalog) {
    // Only an exact name match, ignoring case, is accepted: prefixes, surrounding spaces, an added
    // underscore, a space in place of the underscore, and "If", "elseif" and "end" are all
    // refused.
    for (const char* name : {static_cast<const char*>(nullptr), "", "Thresh", "Threshold ", " Threshold", "Threshold_",
                             "If", "elseif", "end", "Blob Filter"}) {
        EXPECT_EQ(oc_getModule(name), nullptr) << (name ? name : "(null)");
    }
}

// ---- Descriptions ---------------------------------------------------------------------------

using Describe = const char* (*)(const char*);
// The five description getters, each taking a name and returning a C string, paired with a label
// for failure messages; the tests below loop over this table.
const std::pair<const char*, Describe> kDescriptions[] = {
    {"category", oc_getModuleCategory}, {"tip", oc_getModuleTip},         {"url", oc_getModuleUrl},
    {"inputs", oc_getModuleInputs},     {"outputs", oc_getModuleOutputs},
};

TEST(ModuleDescriptions, AreEmptyTextsForNamesThatAreNoCatalogRow) {
    // "else" and "end_if" are accepted by oc_getModule but have no catalog row, so like null and
    // unknown names they get non-null empty texts.
    for (const char* name : {static_cast<const char*>(nullptr), "", "Thresh", "Threshold ", "else", "end_if"}) {
        for (const auto& [what, describe] : kDescriptions) {
            const char* text = describe(name);
            // The ASSERT stops before EXPECT_STREQ can receive a null pointer.
            ASSERT_NE(text, nullptr) << what << " of " << (name ? name : "(null)");
            EXPECT_STREQ(text, "") << what << " of " << (name ? name : "(null)");
        }
    }
}

TEST(ModuleDescriptions, AreFoundWithoutRegardToCaseAndStayTheSameTexts) {
    for (const auto& [what, describe] : kDescriptions) {
        const char* text = describe("Threshold");
        // EXPECT_EQ compares pointers, so every casing and every repeated call has to return the
        // very same stored text, not a fresh copy.
        EXPECT_EQ(describe("tHRESHOLD"), text) << what;
        EXPECT_EQ(describe("Threshold"), text) << what;
    }
    EXPECT_STREQ(oc_getModuleCategory("threshold"), "Thresholding");
    EXPECT_STREQ(oc_getModuleUrl("image_match"), "Image_Matching.php");
}

TEST(ModuleDescriptions, SpecialRows) {
    // Auto_Correlation has a category but declares no inputs and no outputs; OpenNI_Kinect is the
    // one row with an empty category, matching the "" key in the category table.
    EXPECT_STREQ(oc_getModuleInputs("Auto_Correlation"), "");
    EXPECT_STREQ(oc_getModuleOutputs("Auto_Correlation"), "");
    EXPECT_STREQ(oc_getModuleCategory("Auto_Correlation"), "Transforms");
    EXPECT_STREQ(oc_getModuleCategory("OpenNI_Kinect"), "");
}

// The status hosts show: a module that is not built says so at the start of its tip, exactly once.
TEST(ModuleDescriptions, TipsCarryTheStatusAndOnlyThreeModulesHaveNoTipOfTheirOwn) {
    // Once the status prefix is removed, these three must have empty tips and every other distinct
    // name a non-empty one.
    const std::set<std::string> withoutTip = {"Color_Balance", "Green_Screen", "OpenNI_Kinect"};
    for (const std::string& name : distinctNames()) {
        SCOPED_TRACE(name);
        std::string_view tip = oc_getModuleTip(name.c_str());
        // The prefix is removed at most once, so a tip that repeated it would still contain "Not
        // built yet" and fail the next check.
        if (tip.starts_with(kNotBuiltPrefix)) tip.remove_prefix(kNotBuiltPrefix.size());
        EXPECT_EQ(tip.find("Not built yet"), std::string_view::npos);
        EXPECT_EQ(tip.empty(), withoutTip.contains(name));
    }
}

TEST(ModuleDescriptions, PagesAreDocumentationPageNames) {
    for (const std::string& name : distinctNames()) {
        const std::string_view page = oc_getModuleUrl(name.c_str());
        // More than four characters means a page name must come before ".php".
        EXPECT_TRUE(page.size() > 4 && page.ends_with(".php")) << name << ": " << page;
        // Spaces, commas and slashes of either kind are refused, so the value is a bare page name
        // and not a path or a list.
        EXPECT_EQ(page.find_first_of(" ,/\\"), std::string_view::npos) << name << ": " << page;
    }
    const std::map<std::string, std::string> named = {{"Threshold", "Threshold.php"},
                                                      {"Blob_Replace", "Replace_Blob.php"},
                                                      {"Sobel_Edge", "Sobel.php"},
                                                      {"Image_Match", "Image_Matching.php"}};
    // A page name need not follow the module name; Blob_Replace, for example, maps to
    // "Replace_Blob.php".
    for (const auto& [name, page] : named) EXPECT_STREQ(oc_getModuleUrl(name.c_str()), page.c_str()) << name;
}

TEST(ModuleDescriptions, CategoriesFollowTheCategoryTable) {
    // Each category with its modules; a name listed under two categories would be stored once by
    // the inversion below, which lowers the count.
    const std::map<std::string, std::vector<std::string>> table = {
        {"Adjust", {"Contrast", "Gamma", "Intensity", "Negative"}},
        {"Analysis",
         {"Calculate_Angle", "Calculate_Distance", "Calculate_Intersection", "Center_of_Gravity", "Color_Statistics",
          "Geometric_Statistics", "Line_Profile", "Moment_Statistics", "Reception_Quality", "Thickness_Probe"}},
        {"Arithmetic", {"Math"}},
        {"Beta", {"Radial_Intensity"}},
        {"Blobs",
         {"Blob_Border", "Blob_Colorize", "Blob_Filter", "Blob_Label", "Blob_Overlap", "Blob_Replace", "Blob_Separate",
          "Blob_Size", "Blob_Split", "Blob_Tracking", "Colorize", "Convex_Hull", "MSER", "Smooth_Hull",
          "Voronoi_Diagram"}},
        {"Colors", {"Align_Histogram",   "CMYK_Channel",    "Color_Balance",  "Color_Banding",
                    "Color_Calibration", "Color_Depth",     "Color_Filter",   "Combine_RGB",
                    "Flood_Fill",        "Grayscale",       "HLS_Channel",    "HSV_Channel",
                    "Lab_Channel",       "Max_RGB_Channel", "Normalize",      "Normalize_Color",
                    "Pseudo_Color",      "Reduce_Colors",   "RGB_Channel",    "RGB_Filter",
                    "RGB_Math",          "Sample_Color",    "Segment_Colors", "Skin",
                    "XYZ_Channel",       "YCbCr_Channel",   "YIQ_Channel",    "YUV_Channel"}},
        {"Control", {"Axis_Internet_Camera", "Code_Laboratories_Eye", "GenICam", "Maginon_Internet_Camera"}},
        {"Display",
         {"Display_Arrow", "Display_Circle", "Display_DateTime", "Display_Image", "Display_Line", "Display_Point",
          "Display_Rectangle", "Display_Text", "Display_Triangle", "Display_Variables", "Resize_Canvas"}},
        {"Edges",
         {"Canny", "Connect_Points", "DoB_Edge", "DoG_Edge", "Edge_Probe", "Frei_Chen_Edge", "Kirsch_Edge", "LoG_Edge",
          "Max_Edge", "Prewitt_Edge", "Roberts_Edge", "Robinson_Edge", "Sobel_Edge", "Straight_Lines"}},
        {"Extensions",
         {"Distributor_Client", "Distributor_Server", "Email", "Execute_Program", "HTTP", "Pipe_Program"}},
        {"Filters",
         {"Background_Removal", "Bayer_Filter", "Bilateral", "Convolution_Filter", "Flatten", "Gaussian_Blur",
          "GrassFire", "Kuwahara", "Max", "MaxMinusMin", "Mean", "Median", "Midpoint", "Min", "Mode",
          "Non_Maxima_Supression", "Pixelate", "Salt_Pepper"}},
        {"Histogram", {"Equalize", "Exponential", "Levels", "Logarithmic", "Raise_Power", "Shape_Histogram"}},
        {"Interface", {"NetworkTables"}},
        {"Loading/Saving",
         {"Ftp_Images", "Load_Image", "Media_Reader", "Read_AVI", "Read_Clipboard", "Read_HTTP", "Read_Variables",
          "Write_AVI", "Write_Clipboard", "Write_Images", "Write_Text", "Write_Variables"}},
        {"Matching",
         {"Barcode", "Blob_Recognition", "Circle_Probe", "Circles", "Ellipse", "Face_Detection", "Fiducial", "Hough",
          "Image_Match", "Line_Probe", "Object_Recognition", "OCR", "Origin_Probe"}},
        {"Morphology",
         {"Border", "BottomHat", "Clean", "Close", "Collapse", "DiagonalFill", "Dilate", "DistanceMap", "Erode", "Fill",
          "Flicker", "HBreak", "Open", "Side_Fill", "Skeleton", "Spur", "TopHat", "UltimatePoints", "Watershed"}},
        {"Other",
         {"3D_Viewer", "Depth_From_Focus", "Floor_Finder", "Focus", "Green_Screen", "Laser_Line", "Laser_Spot",
          "Marker", "Mask", "Movement", "Path_Planning", "Skyline", "State_Machine", "Surface_Plot",
          "Target_Localization", "Wall_Finder"}},
        {"Point Features",
         {"Cluster_Points", "Harris_Corners", "Line_Corner", "Moravec_Points", "Peak_Valley_Probe", "Point_Cloud",
          "Point_Location", "Ring_Corner", "Sample_Curve", "Sample_Line", "Vanishing_Point"}},
        {"Statements", {"Exit", "If_Statement"}},
        {"Temporal", {"Average", "Integrate", "Temporal_Bilateral", "Temporal_Median", "Temporal_Mode"}},
        {"Thresholding",
         {"Adaptive_Threshold", "Auto_Threshold", "Color_Threshold", "Population_Threshold", "Threshold"}},
        {"Transforms",
         {"Affine",
          "Align_Image",
          "Auto_Correlation",
          "Bottle_Unwrap",
          "Crop",
          "Cylindrical_Unwarp",
          "Deinterlace",
          "FFT",
          "Fisheye_Transform",
          "Mosaic",
          "Optical_Flow",
          "Orient_Image",
          "Perspective",
          "Polar",
          "Radial_Distortion",
          "Rotate",
          "Scale",
          "Shear",
          "Shift",
          "Spherical_Transform",
          "Spherical_Unwarp",
          "Stabilize",
          "Stereo",
          "Transform_Image",
          "Translate",
          "Visual_Anchor"}},
        {"Variables", {"Filter_Variables", "Format_DateTime", "Scale_Variable", "Set_Variable", "Sort_Variables"}},
        {"", {"OpenNI_Kinect"}},
    };
    std::map<std::string, std::string> expected;
    for (const auto& [category, names] : table) {
        for (const std::string& name : names) expected[name] = category;
    }
    // Must equal the number of distinct catalog names, so a name missing from the table or listed
    // twice shows up here.
    ASSERT_EQ(expected.size(), 234u);
    for (const std::string& name : distinctNames()) {
        // The ASSERT stops before expected[name] could insert an empty category for a name that is
        // not in the table.
        ASSERT_TRUE(expected.contains(name)) << name;
        EXPECT_EQ(oc_getModuleCategory(name.c_str()), expected[name]) << name;
    }
}

// ---- The description line formats ----------------------------------------------------------

struct DescriptionLine {
    // The fields in line order: name, type, options, label, group, tip.
    std::string name, type, options, label, group, tip;
};

// Empty parts are kept: "1;;2" gives three parts, a trailing separator gives a trailing empty
// part, and an empty text gives one empty part.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = text.find(separator, start)) != std::string_view::npos; start = end + 1) {
        parts.emplace_back(text.substr(start, end - start));
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

// Six fields, the tip running to the end of the line; a line with fewer fields has no group.
bool parseLine(std::string_view line, bool groupMayBeMissing, DescriptionLine& out) {
    std::vector<std::string> fields = split(line, ',');
    if (fields.size() >= 6) {
        // Fields from the sixth on are joined again with commas, so a tip like "The points, as x
        // and y pairs" survives the split.
        std::string tip = fields[5];
        for (size_t i = 6; i < fields.size(); ++i) tip += "," + fields[i];
        out = {fields[0], fields[1], fields[2], fields[3], fields[4], tip};
        return true;
    }
    // Only input lines may leave out the group; then the fifth field is the tip, as in
    // "start,int,,Start,The lower bound".
    if (fields.size() == 5 && groupMayBeMissing) {
        out = {fields[0], fields[1], fields[2], fields[3], "", fields[4]};
        return true;
    }
    return false;
}

// The whole text must parse; strtol skips leading spaces, so " 5" passes while "1.5" and "5x"
// fail.
bool isInteger(const std::string& text) {
    if (text.empty()) return false;
    char* end = nullptr;
    std::strtol(text.c_str(), &end, 10);
    return *end == '\0';
}

bool isNumber(const std::string& text) {
    if (text.empty()) return false;
    char* end = nullptr;
    // As isInteger but accepts decimals and signs, so "-1.5" passes and "a" fails.
    std::strtod(text.c_str(), &end);
    return *end == '\0';
}

// "min;max" or empty.
bool isRange(const std::string& options, bool (*isValue)(const std::string&)) {
    if (options.empty()) return true;
    // "255" gives one bound and fails; "255;0" has two integers but min above max, so it fails on
    // the comparison, which is done as doubles.
    const std::vector<std::string> bounds = split(options, ';');
    return bounds.size() == 2 && isValue(bounds[0]) && isValue(bounds[1]) &&
           std::strtod(bounds[0].c_str(), nullptr) <= std::strtod(bounds[1].c_str(), nullptr);
}

// "value:caption;value:caption..." with distinct integer values and non-empty captions.
bool pairValues(const std::string& options, std::vector<long>& values) {
    if (options.empty()) return false;
    std::set<long> seen;
    for (const std::string& pair : split(options, ';')) {
        const size_t colon = pair.find(':');
        // A missing colon, a colon at the very end (an empty caption such as "1:"), or a
        // non-integer before the colon rejects the whole list.
        if (colon == std::string::npos || colon + 1 == pair.size() || !isInteger(pair.substr(0, colon))) return false;
        // strtol stops at the colon, so "4:Blue" contributes 4; the values are collected even when
        // the list later fails, and callers then discard them.
        values.push_back(std::strtol(pair.c_str(), nullptr, 10));
        // A repeated value fails at its second occurrence, as in "0:A;0:B".
        if (!seen.insert(values.back()).second) return false;
    }
    return true;
}

// Captions separated by ';', none empty; the choice is stored as a caption's position.
bool areCaptions(const std::string& options) {
    if (options.empty()) return false;
    for (const std::string& caption : split(options, ';')) {
        if (caption.empty()) return false;
    }
    return true;
}

bool areInputOptionsWellFormed(const std::string& type, const std::string& options) {
    if (type == "int") return isRange(options, isInteger);
    if (type == "float") return isRange(options, isNumber);
    if (type == "text" || type == "int_array") return options.empty();
    // int_index options are plain captions, and the stored choice is a caption's position.
    if (type == "int_index") return areCaptions(options);
    // A list of plain captions (such as the line thicknesses "1;1.5;2") stores the position.
    if (type == "list" && options.find(':') == std::string::npos) return areCaptions(options);
    std::vector<long> values;
    if (!pairValues(options, values)) return false;
    // Exactly the values 0 then 1, in order: "1:On;0:Off" gives {1, 0} and fails, and a third pair
    // fails too.
    if (type == "bool") return values == std::vector<long>{0, 1};
    // A list of value pairs may hold at most 27 of them.
    if (type == "list") return values.size() <= 27;
    if (type == "mask") {
        for (size_t i = 0; i < values.size(); ++i) {
            // Values must be 1, 2, 4, 8 and so on in order; "1;2;8" fails at index 2, where 4 is
            // expected.
            if (values[i] != 1L << i) return false;
        }
        return true;
    }
    return false;  // an unknown type word
}

// Outputs carry no options, except the yes/no captions of a bool and the value range of a number
// ("AUTO_THRESHOLD,int,0:255,...").
bool areOutputOptionsWellFormed(const std::string& type, const std::string& options) {
    // An output with no options is accepted whatever its type.
    if (options.empty()) return true;
    // The only accepted bool options, word for word; "0:No;1:Yes;2:Maybe" fails.
    if (type == "bool") return options == "0:no;1:yes";
    if (type != "int" && type != "float") return false;
    // Output ranges use a colon, as in "0:255"; "0;10" has no colon and fails, and the two numbers
    // are not checked for order.
    const size_t colon = options.find(':');
    return colon != std::string::npos && isNumber(options.substr(0, colon)) && isNumber(options.substr(colon + 1));
}

// Accepts letters from lowest to highest plus digits and '_', in any position; inputs pass
// 'a'..'z' and outputs 'A'..'Z', so case separates setting names from variable names.
bool isNameOf(const std::string& name, char lowest, char highest) {
    if (name.empty()) return false;
    for (char c : name) {
        if (!((c >= lowest && c <= highest) || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
}

// A setting name, or a nested one: groups joined by '/', each maybe numbered ("tab:2").
bool isSettingPath(const std::string& name) {
    std::size_t start = 0;
    while (true) {
        // Each pass takes the text up to the next '/' or the end, so "filters//filter_id" yields
        // an empty part that isNameOf rejects.
        const std::size_t end = std::min(name.find('/', start), name.size());
        std::string part = name.substr(start, end - start);
        const std::size_t colon = part.find(':');
        // Only the first colon splits a part: in "a:1:2" the number text is "1:2", which contains
        // a non-digit and fails.
        if (colon != std::string::npos) {
            const std::string number = part.substr(colon + 1);
            // "tab:" has an empty number and fails; "tab:2" leaves "tab" to be checked as a name.
            if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
            part.resize(colon);
        }
        if (!isNameOf(part, 'a', 'z')) return false;
        // A path ending in '/' ends with an empty last part, which fails before this return is
        // reached.
        if (end == name.size()) return true;
        start = end + 1;
    }
}

// Empty when the input line is well formed, else what is wrong with it.
std::string inputLineFault(std::string_view text) {
    DescriptionLine line;
    // The checks run in order and the first failure is returned; the message serves only as a
    // trace in failing expectations.
    if (!parseLine(text, true, line)) return "too few fields";
    if (!isSettingPath(line.name)) return "bad parameter name";
    if (!areInputOptionsWellFormed(line.type, line.options)) return "bad type or options";
    if (line.label.empty() || line.tip.empty()) return "empty label or tip";
    return "";
}

std::string outputLineFault(std::string_view text) {
    // Output types include the float and string arrays, which input lines do not accept.
    static const std::set<std::string> types = {"int",       "float",       "text",        "bool",
                                                "int_array", "float_array", "string_array"};
    DescriptionLine line;
    if (!parseLine(text, false, line)) return "too few fields";
    if (!isNameOf(line.name, 'A', 'Z')) return "bad variable name";
    if (!types.contains(line.type)) return "bad type";
    if (!areOutputOptionsWellFormed(line.type, line.options)) return "bad options";
    // Output groups are fixed to these two words; an output line that leaves out the group already
    // fails in parseLine.
    if (line.group != "Results" && line.group != "Coordinates") return "bad group";
    if (line.label.empty() || line.tip.empty()) return "empty label or tip";
    return "";
}

// Checks every line of a description text, each ended by '\n'; returns the parameter names.
std::vector<std::string> checkLines(const std::string& module, std::string_view text,
                                    std::string (*lineFault)(std::string_view)) {
    std::vector<std::string> names;
    // A module with no inputs or outputs has an empty text, which passes with no lines.
    if (text.empty()) return names;
    EXPECT_EQ(text.back(), '\n') << module << ": the last line is not ended";
    std::vector<std::string> lines = split(text, '\n');
    // The part after the final '\n' is empty and is dropped; an empty line in the middle stays and
    // fails as "too few fields".
    if (lines.back().empty()) lines.pop_back();
    for (const std::string& line : lines) {
        EXPECT_EQ(lineFault(line), "") << module << ": " << line;
        // The name is the text before the first comma, collected so the caller can check for
        // repeats.
        names.push_back(line.substr(0, line.find(',')));
    }
    return names;
}

TEST(DescriptionFormat, TheLineCheckersTellGoodLinesFromBadOnes) {
    const struct {
        const char* line;
        bool input;
        bool good;
    } cases[] = {
        {"start,int,,Start,Histogram,The lower threshold bound below which pixels are removed", true, true},
        {"hysteresis,int,0;255,Hysteresis,Options,The allowed hysteresis (touching) value", true, true},
        {"channel,list,0:Intensity;1:Saturation,Histogram,Select if you want to threshold, or not", true, true},
        {"channel,mask,1:Red;2:Green;4:Blue;8:Intensity,Color Channel,Colors,The color channel", true, true},
        {"destination,int_index,Filename;Clipboard,Destination,Where to write the data to", true, true},
        {"thickness,list,1;1.5;2;3,Thickness,Display,The thickness of the lines in pixels", true, true},
        {"gain,float,-1.5;2.0,Gain,Options,The gain", true, true},
        {"average,bool,0:Pixelated;1:Average,Fill,Options,How blocks are filled", true, true},
        {"start,int,,Start,The lower bound", true, true},
        {"start,int,,Start", true, false},
        {"start,integer,,Start,Options,The lower bound", true, false},
        {"Start,int,,Start,Options,The lower bound", true, false},
        {"filters/tab:2/filter:3/filter_id,int,,Criterion,Filters,A nested setting", true, true},
        {"filters/tab:/filter_id,int,,Criterion,Filters,A group number is missing", true, false},
        {"filters//filter_id,int,,Criterion,Filters,An empty group", true, false},
        {"start,int,255,Start,Options,The lower bound", true, false},
        {"start,int,255;0,Start,Options,The lower bound", true, false},
        {"start,float,a;b,Start,Options,The lower bound", true, false},
        {"flag,bool,0:Off;1:On;2:Maybe,Flag,Options,A flag", true, false},
        {"flag,bool,1:On;0:Off,Flag,Options,A flag", true, false},
        {"channel,mask,1:Red;2:Green;8:Blue,Channel,Options,The channel", true, false},
        {"mode,list,0:A;0:B,Mode,Options,The mode", true, false},
        {"mode,list,0:A;1:,Mode,Options,The mode", true, false},
        {"mode,list,,Mode,Options,The mode", true, false},
        {"destination,int_index,Filename;;Clipboard,Destination,Options,Where to", true, false},
        {"thickness,list,1;;2,Thickness,Display,The thickness of the lines in pixels", true, false},
        {"thickness,list,1;2:Two,Thickness,Display,The thickness of the lines in pixels", true, false},
        {"file,text,x,File,Options,The file", true, false},
        {"start,int,,,Options,The lower bound", true, false},
        {"BLOB_COUNT,int,,Blob Count,Results,The number of blobs labeled by the module", false, true},
        {"FOUND,bool,0:no;1:yes,Found,Results,Whether it was found", false, true},
        {"AUTO_THRESHOLD,int,0:255,Auto Threshold Value,Results,Calculated threshold value", false, true},
        {"NAMES,string_array,0:255,Names,Results,The names", false, false},
        {"FOUND,bool,0:No;1:Yes;2:Maybe,Found,Results,Whether it was found", false, false},
        {"POINTS,int_array,,Points,Coordinates,The points, as x and y pairs", false, true},
        {"BLOB_COUNT,int,,Blob Count,The number of blobs", false, false},
        {"blob_count,int,,Blob Count,Results,The number of blobs", false, false},
        {"BLOB_COUNT,list,,Blob Count,Results,The number of blobs", false, false},
        {"BLOB_COUNT,int,0;10,Blob Count,Results,The number of blobs", false, false},
        {"BLOB_COUNT,int,,Blob Count,Options,The number of blobs", false, false},
    };
    for (const auto& c : cases) {
        // The flag chooses which checker reads the line; a good line must yield an empty fault
        // text.
        const std::string fault = c.input ? inputLineFault(c.line) : outputLineFault(c.line);
        EXPECT_EQ(fault.empty(), c.good) << c.line << " -> " << fault;
    }
}

TEST(DescriptionFormat, EveryInputAndOutputLineOfTheCatalogIsWellFormed) {
    for (const std::string& name : distinctNames()) {
        const std::vector<std::string> inputs = checkLines(name, oc_getModuleInputs(name.c_str()), inputLineFault);
        const std::vector<std::string> outputs = checkLines(name, oc_getModuleOutputs(name.c_str()), outputLineFault);
        // A set smaller than its list means a name repeats within that module's inputs or outputs.
        EXPECT_EQ(std::set<std::string>(inputs.begin(), inputs.end()).size(), inputs.size()) << name;
        EXPECT_EQ(std::set<std::string>(outputs.begin(), outputs.end()).size(), outputs.size()) << name;
    }
}

// ---- Running every module -------------------------------------------------------------------

TEST_F(CatalogTest, EveryRowCreatesAModuleThatRunsAndModulesNotBuiltLeaveTheImageAlone) {
    // A 9 by 7 image at 3 bytes per pixel is 189 bytes; the pattern i * 37 + 11, taken modulo 256,
    // gives 11, 48, 85 and so on, so almost any change is noticed.
    constexpr int kWidth = 9, kHeight = 7;
    std::vector<unsigned char> original(kWidth * kHeight * 3);
    for (size_t i = 0; i < original.size(); ++i) original[i] = static_cast<unsigned char>(i * 37 + 11);

    // Goes over every row with its repeats, so repeated rows also create and run a module.
    for (const std::string& name : catalogNames()) {
        SCOPED_TRACE(name);
        void* module = oc_getModule(name.c_str());
        ASSERT_NE(module, nullptr);
        for (const auto& [what, describe] : kDescriptions) ASSERT_NE(describe(name.c_str()), nullptr) << what;

        // Each module gets a fresh copy of the original pixels, so a change made by one module
        // cannot hide behind the next.
        std::vector<unsigned char> pixels = original;
        unsigned char* image = pixels.data();
        int width = kWidth, height = kHeight;
        // Image, width and height are passed by address, so a module may replace the buffer or
        // change the size; modules that are not built must leave all three as they were.
        oc_execute(module, &image, &width, &height);
        if (isNotBuilt(name.c_str())) {
            // The same buffer pointer, then the same size and the same bytes, together show the
            // image passed through untouched.
            EXPECT_EQ(image, pixels.data());
            EXPECT_EQ(width, kWidth);
            EXPECT_EQ(height, kHeight);
            EXPECT_EQ(pixels, original);
        }
    }
}

}  // namespace
