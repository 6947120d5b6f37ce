// Display_Circle: draws circles or arcs at fixed positions, from variables or from a list.
#include "core/module_definition.h"
#include "image/draw.h"
#include "modules/display/display_common.h"
#include "modules/definitions.h"

namespace oc::modules {

// Angles in degrees, counter-clockwise from the right as the picture is seen; start equal to end
// (0 and 0 by default) or a full turn draws the whole circle. A negative radius draws nothing.
class DisplayCircleCore final : public DisplayModule {
public:
    // Declares the parameters against their members; declareShared(6, true) also declares the
    // "thickness" text read by thickness(), matching kThicknessLine in the inputs text.
    DisplayCircleCore() {
        declareInt("display_mode", mode_, 0);
        for (int i = 0; i < 3; ++i) {
            // Only the radius (index 2) has a default other than 0, so a fresh module draws a
            // circle of radius 10 at the origin.
            declareInt(kNames[i], statics_[i], i == 2 ? 10 : 0);
            declareText((std::string(kNames[i]) + "_map").c_str(), maps_[i], "");
        }
        declareText("xy_list_map", list_, "");
        declareBool("fill_shape", fill_, false);
        declareInt("start_angle", startAngle_, 0);
        declareInt("end_angle", endAngle_, 0);
        declareShared(6, true);
    }

private:
    // This is the order of the three values of each circle in the list variable, and the order of
    // the indices draw reads from v.
    static constexpr const char* kNames[3] = {"x", "y", "radius"};

    // Centre and radius come for each circle from shapeCoordinates. The angles, thickness, fill
    // and colour are the module's own settings and are the same for every circle.
    void draw(const Canvas& canvas) override {
        // Values come in groups of three, so a list of seven values gives two circles and the
        // seventh value is dropped.
        const auto circles = shapeCoordinates(mode_, {statics_, statics_ + 3}, {maps_, maps_ + 3}, list_);
        for (const auto& v : circles) {
            drawArc(canvas, v[0], v[1], v[2], startAngle_, endAngle_, thickness(), fill_, color());
        }
    }

    int mode_ = 0;
    int statics_[3] = {};
    std::string maps_[3];
    std::string list_;
    bool fill_ = false;
    int startAngle_ = 0;
    int endAngle_ = 0;
};

namespace {
// The angle lines carry "0;360" as their options, while draw passes startAngle_ and endAngle_ to
// drawArc as they are.
constexpr auto kInputs = catalogText(
    "display_mode,list,0:Static Position;1:Variable Position;2:Array of X comma Y comma Radius,Display Mode,Position,Where the circles come from: the static settings, the named variables or one list variable\n"
    "x,int,,X,Position,The x coordinate of the centre in the static mode\n"
    "y,int,,Y,Position,The y coordinate of the centre in the static mode\n"
    "radius,int,,Radius,Position,The radius in pixels in the static mode\n"
    "x_map,text,,X Variable,Position,The variable that holds the x coordinate of the centre in the variable mode\n"
    "y_map,text,,Y Variable,Position,The variable that holds the y coordinate of the centre in the variable mode\n"
    "radius_map,text,,Radius Variable,Position,The variable that holds the radius in the variable mode\n"
    "xy_list_map,int_array,,XY List Variable,Position,The array variable that holds x, y and radius of each circle in sequence for the list mode\n"
    "fill_shape,bool,0:Outline;1:Filled,Fill Shape,Display,Fill the circle instead of drawing its outline\n"
    "start_angle,int,0;360,Start Angle,Display,The angle in degrees where the arc starts\n"
    "end_angle,int,0;360,End Angle,Display,The angle in degrees where the arc ends\n",
    kColorIndexLine,
    kThicknessLine,
    kDisplayAsAnnotationLine,
    kClearImageLine);
constexpr const char* kOutputs = "";
}  // namespace

// Registers the module as "DisplayCircleCore" in the "Display" group, with createModule building a
// fresh DisplayCircleCore.
extern const ModuleDefinition DisplayCircleCoreDefinition = {
    "DisplayCircleCore", "Display",
    "Draws circles or arcs around centres taken from the settings, from variables or from a list.",
    "Display_Circle.php", kInputs.c_str(), kOutputs, &createModule<DisplayCircleCore>};

}  // namespace oc::modules
