// Display_Line: draws lines at fixed positions, from variables or from a list.
#include "core/module_definition.h"
#include "image/draw.h"
#include "modules/display/display_common.h"
#include "modules/definitions.h"

namespace oc::modules {

// Draws each set of four coordinates returned by shapeCoordinates as one line, using the thickness
// and color that DisplayModule supplies. The three display modes differ only in which source
// shapeCoordinates takes.
class DisplayLineCore final : public DisplayModule {
public:
    DisplayLineCore() {
        // The default 0 selects the static mode in the catalog list (0 Static, 1 Variable, 2
        // List).
        declareInt("display_mode", mode_, 0);
        // Coordinate i gets an integer setting named kNames[i] and a text setting with "_map"
        // appended, so statics_[i] and maps_[i] always describe the same coordinate. For i = 2
        // these are "x_end" and "x_end_map".
        for (int i = 0; i < 4; ++i) {
            declareInt(kNames[i], statics_[i], 0);
            declareText((std::string(kNames[i]) + "_map").c_str(), maps_[i], "");
        }
        declareText("xy_list_map", list_, "");
        declareShared(6, true);
    }

private:
    // This order fixes each coordinate's index in statics_ and maps_, and draw hands v[0] to v[3]
    // to drawLine in the same order.
    static constexpr const char* kNames[4] = {"x_start", "y_start", "x_end", "y_end"};

    void draw(const Canvas& canvas) override {
        // All three sources are passed on every call, and mode_ decides which one shapeCoordinates
        // uses. Each pointer pair builds a container of exactly four entries.
        const auto lines = shapeCoordinates(mode_, {statics_, statics_ + 4}, {maps_, maps_ + 4}, list_);
        for (const auto& v : lines) drawLine(canvas, v[0], v[1], v[2], v[3], thickness(), color());
    }

    int mode_ = 0;
    int statics_[4] = {};
    std::string maps_[4];
    std::string list_;
};

namespace {
constexpr auto kInputs = catalogText(
    "display_mode,list,0:Static;1:Variable;2:List,Display Mode,Position,Where the line's points come from: the static settings, the named variables or one list variable\n"
    "x_start,int,,X Start,Position,The x coordinate of the line's start in the static mode\n"
    "y_start,int,,Y Start,Position,The y coordinate of the line's start in the static mode\n"
    "x_end,int,,X End,Position,The x coordinate of the line's end in the static mode\n"
    "y_end,int,,Y End,Position,The y coordinate of the line's end in the static mode\n"
    "x_start_map,text,,X Start Variable,Position,The variable that holds the x coordinate of the line's start in the variable mode\n"
    "y_start_map,text,,Y Start Variable,Position,The variable that holds the y coordinate of the line's start in the variable mode\n"
    "x_end_map,text,,X End Variable,Position,The variable that holds the x coordinate of the line's end in the variable mode\n"
    "y_end_map,text,,Y End Variable,Position,The variable that holds the y coordinate of the line's end in the variable mode\n"
    "xy_list_map,int_array,,XY List Variable,Position,The array variable that holds x start, y start, x end and y end of each line in sequence for the list mode\n",
    kColorIndexLine,
    kThicknessLine,
    kDisplayAsAnnotationLine,
    kClearImageLine);
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition DisplayLineCoreDefinition = {
    "DisplayLineCore", "Display",
    "Draws lines between points taken from the settings, from variables or from a list.",
    "Display_Line.php", kInputs.c_str(), kOutputs, &createModule<DisplayLineCore>};

}  // namespace oc::modules
