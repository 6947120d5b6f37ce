// Display_Point: draws marker shapes at fixed positions or at points from variables.
#include <algorithm>

#include "core/module_definition.h"
#include "core/option_tables.h"
#include "image/markers.h"
#include "modules/display/display_common.h"
#include "modules/definitions.h"

namespace oc::modules {

// The marker outline thickness comes from "thickness". The size is what the size list shows for
// the stored index: the indicator sizes up to 21 (45 pixels), then 22 -> 50 and 23 ... 27 -> 100 ... 500
// (the indicator rule would draw 100 ... 600 for what the list labels 50 ... 500).
namespace {
// Maps a size list index to pixels. Index 16 goes to indicatorSize, index 22 gives 50, and index
// 25 gives (25 - 22) * 100 = 300.
int pointSize(int sizeIndex) {
    if (sizeIndex <= 21) return indicatorSize(sizeIndex);
    if (sizeIndex == 22) return 50;
    // Clamping to 1000000 keeps the product at most 99997800, so an out-of-range stored index
    // cannot overflow int.
    return (std::min(sizeIndex, 1000000) - 22) * 100;
}
}  // namespace

// Gathers x and y coordinate lists from one of three sources, then draws the same marker shape,
// size, thickness and color at each index pair.
class DisplayPointCore final : public DisplayModule {
public:
    DisplayPointCore() {
        declareInt("data_source", source_, kStatic);
        declareInt("x_coord", x_, 0);
        declareInt("y_coord", y_, 0);
        declareText("x_variable", xVariable_, "");
        declareText("y_variable", yVariable_, "");
        declareText("xy_variable", xyVariable_, "");
        // The shape is kept as text because it may be a number or a shape name. The default "2" is
        // converted in draw by markerShapeFromText.
        declareText("shape_index", shape_, "2");
        declareInt("size_index", size_, 5);
        declareShared(6, true);
    }

private:
    // These values match the stored numbers of the data_source list, where the static mode is 2
    // rather than 0; the static mode is also the default.
    static constexpr int kVariable = 0, kArray = 1, kStatic = 2;

    void draw(const Canvas& canvas) override {
        std::vector<int> xs, ys;
        // In the variable mode each coordinate comes from its own array, and the two arrays are
        // paired by index.
        if (source_ == kVariable) {
            xs = readIntArray(xVariable_);
            ys = readIntArray(yVariable_);
        } else if (source_ == kArray) {
            const std::vector<int> all = readIntArray(xyVariable_);
            // Reads consecutive pairs. The i + 1 < size test stops before an unpaired last value,
            // so [10, 20, 30] gives the single point (10, 20) and an empty array gives none.
            for (std::size_t i = 0; i + 1 < all.size(); i += 2) {
                xs.push_back(all[i]);
                ys.push_back(all[i + 1]);
            }
        } else {
            xs = {x_};
            ys = {y_};
        }
        const int shape = markerShapeFromText(shape_.c_str());  // a number or a shape name
        // Shape, size and thickness are worked out once and shared by every marker.
        const int size = pointSize(size_);
        const int t = static_cast<int>(thickness());
        // Only as many points as the shorter list holds are drawn. If xs has 3 values and ys has
        // 2, two markers are drawn.
        for (std::size_t i = 0; i < std::min(xs.size(), ys.size()); ++i) {
            marker(shape, xs[i], ys[i], size, t, color(), canvas);
        }
    }

    int source_ = kStatic;
    int x_ = 0, y_ = 0;
    std::string xVariable_, yVariable_, xyVariable_;
    std::string shape_;
    int size_ = 5;
};

namespace {
constexpr auto kInputs = catalogText(
    "data_source,list,2:Static Position;0:Variable Position;1:Array of X comma Y comma etc points,Data Source,Position,Where the points come from\n"
    "x_coord,int,,X,Position,The x coordinate of the point in the static mode\n"
    "y_coord,int,,Y,Position,The y coordinate of the point in the static mode\n"
    "x_variable,int_array,,X Variable,Position,The variable that holds the x coordinates in the variable mode\n"
    "y_variable,int_array,,Y Variable,Position,The variable that holds the y coordinates in the variable mode\n"
    "xy_variable,int_array,,XY Variable,Position,The array variable that holds x, y pairs in the array mode\n"
    "shape_index,list,", kMarkerShapeOptions, ",Shape,Display,The marker shape drawn at each point\n"
    "size_index,list,1:1;2:2;3:3;4:4;5:5;6:6;7:7;8:8;9:9;10:10;11:11;12:12;13:13;14:14;15:15;16:20;17:25;18:30;19:35;20:40;21:45;22:50;23:100;24:200;25:300;26:400;27:500,Size,Display,The size of the marker in pixels\n",
    kColorIndexLine,
    kThicknessLine,
    kDisplayAsAnnotationLine,
    kClearImageLine);
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition DisplayPointCoreDefinition = {
    "DisplayPointCore", "Display",
    "Draws a marker shape at a fixed position or at every point of the named variables.",
    "Display_Point.php", kInputs.c_str(), kOutputs, &createModule<DisplayPointCore>};

}  // namespace oc::modules
