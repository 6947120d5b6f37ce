// Display_Triangle: draws triangles at fixed positions, from variables or from a list.
#include "core/module_definition.h"
#include "image/draw.h"
#include "modules/display/display_common.h"
#include "modules/definitions.h"

namespace oc::modules {

// Draws each six-value set of point coordinates from shapeCoordinates as a triangle, outlined or
// filled according to fill_, with the same three display modes as Display_Line.
class DisplayTriangleCore final : public DisplayModule {
public:
    DisplayTriangleCore() {
        declareInt("display_mode", mode_, 0);
        // Coordinate i gets an integer setting kNames[i] and a text setting with "_map" appended,
        // so statics_[i] and maps_[i] always refer to the same coordinate. For i = 3 these are
        // "y_middle" and "y_middle_map".
        for (int i = 0; i < 6; ++i) {
            declareInt(kNames[i], statics_[i], 0);
            declareText((std::string(kNames[i]) + "_map").c_str(), maps_[i], "");
        }
        declareText("xy_list_map", list_, "");
        // The fill flag goes to drawCorners together with each triangle's coordinates.
        declareBool("fill_shape", fill_, false);
        declareShared(6, true);
    }

private:
    // The order start, middle, end, each with x before y, fixes the indexes in statics_ and maps_:
    // x_middle sits at index 2 and y_end at index 5.
    static constexpr const char* kNames[6] = {"x_start", "y_start", "x_middle", "y_middle", "x_end", "y_end"};

    void draw(const Canvas& canvas) override {
        // Each of the three containers holds exactly six entries, and mode_ decides which source
        // shapeCoordinates draws from.
        const auto shapes = shapeCoordinates(mode_, {statics_, statics_ + 6}, {maps_, maps_ + 6}, list_);
        // This is the same drawCorners call that Display_Rectangle makes; only the number of
        // coordinates in v differs.
        for (const auto& v : shapes) drawCorners(canvas, v, fill_);
    }

    int mode_ = 0;
    int statics_[6] = {};
    std::string maps_[6];
    std::string list_;
    // Defaults to an outline, matching the fill_shape default declared in the constructor.
    bool fill_ = false;
};

namespace {
constexpr auto kInputs = catalogText(
    "display_mode,list,0:Static;1:Variable;2:List,Display Mode,Position,Where the triangle's points come from: the static settings, the named variables or one list variable\n"
    "x_start,int,,X Start,Position,The x coordinate of the first point in the static mode\n"
    "y_start,int,,Y Start,Position,The y coordinate of the first point in the static mode\n"
    "x_middle,int,,X Middle,Position,The x coordinate of the second point in the static mode\n"
    "y_middle,int,,Y Middle,Position,The y coordinate of the second point in the static mode\n"
    "x_end,int,,X End,Position,The x coordinate of the third point in the static mode\n"
    "y_end,int,,Y End,Position,The y coordinate of the third point in the static mode\n"
    "x_start_map,text,,X Start Variable,Position,The variable that holds the x coordinate of the first point in the variable mode\n"
    "y_start_map,text,,Y Start Variable,Position,The variable that holds the y coordinate of the first point in the variable mode\n"
    "x_middle_map,text,,X Middle Variable,Position,The variable that holds the x coordinate of the second point in the variable mode\n"
    "y_middle_map,text,,Y Middle Variable,Position,The variable that holds the y coordinate of the second point in the variable mode\n"
    "x_end_map,text,,X End Variable,Position,The variable that holds the x coordinate of the third point in the variable mode\n"
    "y_end_map,text,,Y End Variable,Position,The variable that holds the y coordinate of the third point in the variable mode\n"
    "xy_list_map,int_array,,XY List Variable,Position,The array variable that holds the x, y pairs of the three points of each triangle in sequence for the list mode\n"
    "fill_shape,bool,0:Outline;1:Filled,Fill Shape,Display,Fill the triangle instead of drawing its outline\n",
    kColorIndexLine,
    kThicknessLine,
    kDisplayAsAnnotationLine,
    kClearImageLine);
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition DisplayTriangleCoreDefinition = {
    "DisplayTriangleCore", "Display",
    "Draws triangles through three points taken from the settings, from variables or from a list.",
    "Display_Triangle.php", kInputs.c_str(), kOutputs, &createModule<DisplayTriangleCore>};

}  // namespace oc::modules
