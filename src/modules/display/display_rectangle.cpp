// Display_Rectangle: draws four-cornered shapes at fixed positions, from variables or from a list.
#include "core/module_definition.h"
#include "image/draw.h"
#include "modules/display/display_common.h"
#include "modules/definitions.h"

namespace oc::modules {

// Draws each eight-value set of corner coordinates from shapeCoordinates as a four-cornered shape,
// outlined or filled according to fill_.
class DisplayRectangleCore final : public DisplayModule {
public:
    DisplayRectangleCore() {
        // The default 0 is the static mode in the catalog list, as in Display_Line.
        declareInt("display_mode", mode_, 0);
        for (int i = 0; i < 8; ++i) {
            // Builds names that alternate x and y per corner: i = 0 gives "x_1", i = 1 "y_1", i =
            // 4 "x_3" and i = 7 "y_4". So statics_ and maps_ hold x1, y1, x2, y2 and so on in that
            // interleaved order.
            const std::string name = std::string(i % 2 ? "y_" : "x_") + std::to_string(i / 2 + 1);
            declareInt(name.c_str(), statics_[i], 0);
            // The text setting for the same coordinate adds "_map", such as "y_2_map" at index 3,
            // which keeps maps_[i] aligned with statics_[i].
            declareText((name + "_map").c_str(), maps_[i], "");
        }
        declareText("xy_list_map", list_, "");
        // Unlike Display_Line, this module adds a fill choice, which draw passes to drawCorners.
        declareBool("fill_shape", fill_, false);
        declareShared(6, true);
    }

private:
    void draw(const Canvas& canvas) override {
        // All three sources are passed on each draw, and mode_ picks among them. Each container
        // has exactly eight entries: the x and y of four corners.
        const auto shapes = shapeCoordinates(mode_, {statics_, statics_ + 8}, {maps_, maps_ + 8}, list_);
        for (const auto& v : shapes) drawCorners(canvas, v, fill_);
    }

    int mode_ = 0;
    // Corner k (counted from zero) keeps its x at index 2k and its y at 2k + 1, so corner 3 uses
    // indexes 4 and 5.
    int statics_[8] = {};
    std::string maps_[8];
    std::string list_;
    bool fill_ = false;
};

namespace {
constexpr auto kInputs = catalogText(
    "display_mode,list,0:Static;1:Variable;2:List,Display Mode,Position,Where the corners come from: the static settings, the named variables or one list variable\n"
    "x_1,int,,X 1,Position,The x coordinate of corner 1 in the static mode\n"
    "y_1,int,,Y 1,Position,The y coordinate of corner 1 in the static mode\n"
    "x_2,int,,X 2,Position,The x coordinate of corner 2 in the static mode\n"
    "y_2,int,,Y 2,Position,The y coordinate of corner 2 in the static mode\n"
    "x_3,int,,X 3,Position,The x coordinate of corner 3 in the static mode\n"
    "y_3,int,,Y 3,Position,The y coordinate of corner 3 in the static mode\n"
    "x_4,int,,X 4,Position,The x coordinate of corner 4 in the static mode\n"
    "y_4,int,,Y 4,Position,The y coordinate of corner 4 in the static mode\n"
    "x_1_map,text,,X 1 Variable,Position,The variable that holds the x coordinate of corner 1 in the variable mode\n"
    "y_1_map,text,,Y 1 Variable,Position,The variable that holds the y coordinate of corner 1 in the variable mode\n"
    "x_2_map,text,,X 2 Variable,Position,The variable that holds the x coordinate of corner 2 in the variable mode\n"
    "y_2_map,text,,Y 2 Variable,Position,The variable that holds the y coordinate of corner 2 in the variable mode\n"
    "x_3_map,text,,X 3 Variable,Position,The variable that holds the x coordinate of corner 3 in the variable mode\n"
    "y_3_map,text,,Y 3 Variable,Position,The variable that holds the y coordinate of corner 3 in the variable mode\n"
    "x_4_map,text,,X 4 Variable,Position,The variable that holds the x coordinate of corner 4 in the variable mode\n"
    "y_4_map,text,,Y 4 Variable,Position,The variable that holds the y coordinate of corner 4 in the variable mode\n"
    "xy_list_map,int_array,,XY List Variable,Position,The array variable that holds the x, y pairs of the four corners of each shape in sequence for the list mode\n"
    "fill_shape,bool,0:Outline;1:Filled,Fill Shape,Display,Fill the shape instead of drawing its outline\n",
    kColorIndexLine,
    kThicknessLine,
    kDisplayAsAnnotationLine,
    kClearImageLine);
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition DisplayRectangleCoreDefinition = {
    "DisplayRectangleCore", "Display",
    "Draws rectangles and other four-cornered shapes through corners taken from the settings, from variables or from a list.",
    "Display_Rectangle.php", kInputs.c_str(), kOutputs, &createModule<DisplayRectangleCore>};

}  // namespace oc::modules
