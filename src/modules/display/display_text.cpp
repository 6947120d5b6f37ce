// Display_Text: writes static text or the text of a variable at fixed, variable or relative positions.
// Text takes its color from "font_color_index"; the anchors of "relative_index" count 1 to 9
// as in Display_DateTime.
#include "core/module_definition.h"
#include "core/option_tables.h"
#include "modules/display/display_common.h"
#include "vars/value_text.h"
#include "modules/definitions.h"

namespace oc::modules {

// Positions are the lower left corner of the text (memory rows; the text stands upright in the
// picture); a text of several lines ('\n') runs downward from there as the picture is seen.
// The relative mode places the anchor point "relative_index" of the text at x_percent, y_percent of
// the image (y counted in memory rows like every coordinate). The point-and-text mode reads the
// text of "xy_text_variable" as comma-separated triples x, y, text.
class DisplayTextCore final : public DisplayModule {
public:
    // Registers every setting with its field and default. It has no color index or thickness
    // setting, since the text color comes from font_color_index. It declares display_as_annotation
    // and clear_image itself, matching the two shared lines at the end of kInputs.
    DisplayTextCore() {
        // The default 0 selects static_text. Draw treats exactly 1 as variable text and any other
        // value as static text.
        declareInt("text_source", textSource_, 0);
        declareText("static_text", staticText_, "");
        declareText("text_variable", textVariable_, "");
        declareInt("font_color_index", fontColor_, 7);
        declareFontSize("size_index", sizeIndex_);
        declareBool("dim_background", dim_, false);
        // The default 0 is the static position, matching both kStatic and the data_source list.
        declareInt("data_source", dataSource_, kStatic);
        declareInt("x_coord", x_, 0);
        declareInt("y_coord", y_, 0);
        declareText("x_variable", xVariable_, "");
        declareText("y_variable", yVariable_, "");
        declareText("xy_variable", xyVariable_, "");
        declareText("xy_text_variable", xyTextVariable_, "");
        declareInt("x_percent", xPercent_, 0);
        declareInt("y_percent", yPercent_, 0);
        // The default 7 is Bottom Left in the relative_index list.
        declareInt("relative_index", relativeIndex_, 7);
        declareBool("display_as_annotation", asAnnotation_, false);
        declareBool("clear_image", clearImage_, false);
    }

private:
    // These use the same numbering as the data_source list: 0 static, 1 variable, 2 points, 3
    // points with texts and 4 relative.
    static constexpr int kStatic = 0, kVariable = 1, kPoints = 2, kPointsAndTexts = 3, kRelative = 4;

    void draw(const Canvas& canvas) override {
        // The third member is a default-constructed Color, which is where Display_Variables passes
        // its chosen border color.
        const TextStyle style{sizeIndex_, colorOfIndex(fontColor_), Color{}, dim_};
        // The text is read once per draw and written unchanged at every position of the points
        // mode.
        const std::string text = textSource_ == 1 ? readVariableText(textVariable_) : staticText_;
        switch (dataSource_) {
            case kVariable:
                // Each coordinate variable resolves to a single integer, unlike Display_Point,
                // which reads arrays. Anchor 7 puts the text's lower left corner at the point.
                write(canvas, text, {resolveInteger(xVariable_.c_str()), resolveInteger(yVariable_.c_str()), 7}, style);
                break;
            case kPoints: {
                const std::vector<int> xy = readIntArray(xyVariable_);
                // Values are read two at a time, and an unpaired last value is ignored, so [5, 6,
                // 7] writes the text once, at (5, 6).
                for (std::size_t i = 0; i + 1 < xy.size(); i += 2) write(canvas, text, {xy[i], xy[i + 1], 7}, style);
                break;
            }
            case kPointsAndTexts: {
                // The variable's whole text is split on commas, so the text in a triple cannot
                // itself contain a comma.
                const std::vector<std::string> parts = splitStringList(readVariableText(xyTextVariable_).c_str(), ',');
                // The i + 2 < size test keeps only complete triples. "10,20,A,30,40" writes "A" at
                // (10, 20) and drops the rest.
                for (std::size_t i = 0; i + 2 < parts.size(); i += 3) {
                    write(canvas, parts[i + 2],
                          {resolveInteger(parts[i].c_str()), resolveInteger(parts[i + 1].c_str()), 7}, style);
                }
                break;
            }
            case kRelative: {
                // The product is formed in 64 bits so that a large width times a percent cannot
                // overflow int. The division truncates, so a width of 641 at 50 percent gives 320.
                const auto x = static_cast<int>(static_cast<std::int64_t>(canvas.width) * xPercent_ / 100);
                const auto y = static_cast<int>(static_cast<std::int64_t>(canvas.height) * yPercent_ / 100);
                // Only this mode uses relativeIndex_ as the anchor; every other mode anchors at 7.
                write(canvas, text, {x, y, relativeIndex_}, style);
                break;
            }
            // kStatic and any value outside the list both write at x_coord, y_coord.
            default:
                write(canvas, text, {x_, y_, 7}, style);
                break;
        }
    }

    // Splits the text on '\n' so that each part becomes one line of the block that drawTextBlock
    // places at the given point and anchor.
    static void write(const Canvas& canvas, const std::string& text, const TextPlacement& at, const TextStyle& style) {
        drawTextBlock(canvas, splitStringList(text.c_str(), '\n'), at, style);
    }

    int textSource_ = 0;
    std::string staticText_, textVariable_;
    int fontColor_ = 7;
    int sizeIndex_ = kDefaultFontSize;
    bool dim_ = false;
    int dataSource_ = kStatic;
    int x_ = 0, y_ = 0;
    std::string xVariable_, yVariable_, xyVariable_, xyTextVariable_;
    int xPercent_ = 0, yPercent_ = 0;
    int relativeIndex_ = 7;
};

namespace {
constexpr auto kInputs = catalogText(
    "text_source,list,0:Static Text;1:Variable Text,Text Source,Text,Whether the text is the static text or a variable's text\n"
    "static_text,text,,Static Text,Text,The text to write\n"
    "text_variable,text,,Text Variable,Text,The variable whose text is written\n"
    "font_color_index,list,", kColorOptions, ",Font Color,Text,The color of the text\n"
    "size_index,list,", kFontSizeOptions, ",Font Size,Text,The size of the text\n"
    "dim_background,bool,0:No;1:Dim,Dim Background,Text,Darken the image behind the text so that it reads well\n"
    "data_source,list,0:Static Position;1:Variable Position;2:Array of X comma Y points;3:Array of X comma Y comma Text;4:Relative Image Position,Data Source,Position,Where the positions of the text come from\n"
    "x_coord,int,,X,Position,The x coordinate of the text in the static mode\n"
    "y_coord,int,,Y,Position,The y coordinate of the text in the static mode\n"
    "x_variable,text,,X Variable,Position,The variable that holds the x coordinate in the variable mode\n"
    "y_variable,text,,Y Variable,Position,The variable that holds the y coordinate in the variable mode\n"
    "xy_variable,int_array,,XY Variable,Position,The array variable of x, y pairs at which the text is written\n"
    "xy_text_variable,text,,XY Text Variable,Position,The array variable of x, y and text triples, each text written at its own point\n"
    "x_percent,int,0;100,X Percent,Position,The horizontal position as a percent of the image width in the relative mode\n"
    "y_percent,int,0;100,Y Percent,Position,The vertical position as a percent of the image height in the relative mode\n"
    "relative_index,list,1:Top Left;2:Top Center;3:Top Right;4:Middle Left;5:Center;6:Middle Right;7:Bottom Left;8:Bottom Center;9:Bottom Right,Relative Anchor,Position,Which of nine points of the text is placed at the relative position\n",
    kDisplayAsAnnotationLine,
    kClearImageLine);
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition DisplayTextCoreDefinition = {
    "DisplayTextCore", "Display",
    "Writes static text or the text of a variable into the image at a fixed, variable or relative position.",
    "Display_Text.php", kInputs.c_str(), kOutputs, &createModule<DisplayTextCore>};

}  // namespace oc::modules
