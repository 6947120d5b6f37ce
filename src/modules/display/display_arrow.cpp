// Display_Arrow: draws arrows at fixed positions, from variables or from a list.
// Arrows take their thickness from "line_thickness" and "head_thickness" instead of the shared
// "thickness" list of the other shape modules.

#include "core/module_definition.h"
#include "image/draw.h"
#include "modules/display/display_common.h"
#include "modules/definitions.h"

namespace oc::modules {

namespace {
// Both thickness parameters use this range: draw clamps each of them into 1 to 50, and the catalog
// lines take their options from the same range, so the settings and the clamp agree.
constexpr IntRange kThicknessRange{1, 50};  // of the shaft and of the head's lines
}  // namespace

// The head is a filled triangle at the end point, 4 x head thickness + 6 pixels long and as wide.
class DisplayArrowCore final : public DisplayModule {
public:
    // Declares each parameter against its member so its value lands there; declareShared(6, false)
    // adds colour index 6 as the default, plus annotation and clear-image, but no "thickness"
    // text, which is why the inputs text has no kThicknessLine.
    DisplayArrowCore() {
        declareInt("display_mode", mode_, 0);
        // Each static coordinate is declared together with its "_map" text, for example "x_start"
        // and "x_start_map". This keeps statics_, maps_ and kNames in the same index order.
        for (int i = 0; i < 4; ++i) {
            declareInt(kNames[i], statics_[i], 0);
            declareText((std::string(kNames[i]) + "_map").c_str(), maps_[i], "");
        }
        declareText("xy_list_map", list_, "");
        declareInt("line_thickness", lineThickness_, 1);
        declareInt("head_thickness", headThickness_, 1);
        declareShared(6, false);
    }

private:
    // This order is the order of the four values of each arrow in the list variable and the order
    // in which draw reads them from v.
    static constexpr const char* kNames[4] = {"x_start", "y_start", "x_end", "y_end"};

    void draw(const Canvas& canvas) override {
        const double line = kThicknessRange.clamp(lineThickness_);
        // Head length in pixels: head_thickness 1 gives 4 x 1 + 6 = 10, while 80 is first clamped
        // to 50 and gives 206.
        const double head = 4.0 * kThicknessRange.clamp(headThickness_) + 6.0;
        // The four statics fix the group size, so every v holds exactly four values in each mode;
        // in list mode, ten values give two arrows and the last two values are dropped.
        const auto arrows = shapeCoordinates(mode_, {statics_, statics_ + 4}, {maps_, maps_ + 4}, list_);
        for (const auto& v : arrows) drawArrow(canvas, v[0], v[1], v[2], v[3], line, head, color());
    }

    int mode_ = 0;
    int statics_[4] = {};
    std::string maps_[4];
    std::string list_;
    int lineThickness_ = 1;
    int headThickness_ = 1;
};

namespace {
constexpr auto kInputs = catalogText(
    "display_mode,list,0:Static;1:Variable;2:List,Display Mode,Position,Where the arrow's points come from: the static settings, the named variables or one list variable\n"
    "x_start,int,,X Start,Position,The x coordinate of the arrow's start in the static mode\n"
    "y_start,int,,Y Start,Position,The y coordinate of the arrow's start in the static mode\n"
    "x_end,int,,X End,Position,The x coordinate of the arrow's end (its head) in the static mode\n"
    "y_end,int,,Y End,Position,The y coordinate of the arrow's end (its head) in the static mode\n"
    "x_start_map,text,,X Start Variable,Position,The variable that holds the x coordinate of the arrow's start in the variable mode\n"
    "y_start_map,text,,Y Start Variable,Position,The variable that holds the y coordinate of the arrow's start in the variable mode\n"
    "x_end_map,text,,X End Variable,Position,The variable that holds the x coordinate of the arrow's end (its head) in the variable mode\n"
    "y_end_map,text,,Y End Variable,Position,The variable that holds the y coordinate of the arrow's end (its head) in the variable mode\n"
    "xy_list_map,int_array,,XY List Variable,Position,The array variable that holds x start, y start, x end and y end of each arrow in sequence for the list mode\n"
    "line_thickness,int,", rangeOptions<kThicknessRange>(), ",Line Thickness,Display,The thickness of the arrow's shaft in pixels\n"
    "head_thickness,int,", rangeOptions<kThicknessRange>(), ",Head Thickness,Display,The thickness of the lines of the arrow's head in pixels\n",
    kColorIndexLine,
    kDisplayAsAnnotationLine,
    kClearImageLine);
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition DisplayArrowCoreDefinition = {
    "DisplayArrowCore", "Display",
    "Draws an arrow from a start point to an end point taken from the settings, from variables or from a list.",
    "Display_Arrow.php", kInputs.c_str(), kOutputs, &createModule<DisplayArrowCore>};

}  // namespace oc::modules
