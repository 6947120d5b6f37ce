// Display_DateTime: writes the current date and time into the image.
// The absolute position takes "x_coord" and "y_coord"; the custom format spells the date and
// time with the same YYYY, MM, DD, HH, MI and SS fields as the time words of the statements.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "core/module_definition.h"
#include "core/option_tables.h"
#include "modules/display/display_common.h"
#include "modules/definitions.h"

namespace oc::modules {

// Formats (local time): 0 "MM/DD/YYYY HH:MI:SS", 1 "MM/DD/YYYY", 2 "HH:MI:SS",
// 3 "YYYY-MM-DD HH:MI:SS", 4 the custom layout, in which YYYY, MM, DD, HH, MI and SS are replaced.
// Position 0 puts the lower left corner at x_coord, y_coord; 1 ... 9 anchor the text 4 pixels
// inside the image's corners, edges or centre.
class DisplayDateTimeCore final : public DisplayModule {
public:
    DisplayDateTimeCore() {
        declareInt("position", position_, 1);
        declareInt("x_coord", x_, 0);
        declareInt("y_coord", y_, 0);
        declareInt("format", format_, 0);
        declareText("custom_format", customFormat_, "YYYY-MM-DD HH:MI:SS");
        declareFontSize("font_size", sizeIndex_);
        declareInt("border_color", borderColor_, 0);
        declareBool("dim_text_area", dim_, false);
        declareShared(7, false);
    }

    // The text for a time and a format number (see above).
    static std::string formatTime(const std::tm& t, int format, const std::string& custom) {
        static const char* const kLayouts[] = {"MM/DD/YYYY HH:MI:SS", "MM/DD/YYYY", "HH:MI:SS", "YYYY-MM-DD HH:MI:SS"};
        std::string layout = format >= 0 && format < 4 ? kLayouts[format] : custom;
        const std::pair<const char*, int> fields[] = {{"YYYY", t.tm_year + 1900}, {"MM", t.tm_mon + 1},
                                                      {"DD", t.tm_mday},          {"HH", t.tm_hour},
                                                      {"MI", t.tm_min},           {"SS", t.tm_sec}};
        std::string out;
        for (std::size_t i = 0; i < layout.size();) {
            bool replaced = false;
            for (auto [token, value] : fields) {
                const std::size_t n = std::strlen(token);
                if (layout.compare(i, n, token) == 0) {
                    char digits[16];
                    std::snprintf(digits, sizeof digits, "%0*d", static_cast<int>(n), value);
                    out += digits;
                    i += n;
                    replaced = true;
                    break;
                }
            }
            if (!replaced) out += layout[i++];
        }
        return out;
    }

private:
    static constexpr int kMargin = 4;

    void draw(const Canvas& canvas) override {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        const TextStyle style{sizeIndex_, color(), colorOfIndex(borderColor_), dim_};
        const TextPlacement at = position_ >= 1 && position_ <= 9
                                     ? imageAnchor(position_, canvas.width, canvas.height, kMargin)
                                     : TextPlacement{x_, y_, 7};
        drawTextBlock(canvas, {formatTime(local, format_, customFormat_)}, at, style);
    }

    int position_ = 1;
    int x_ = 0, y_ = 0;
    int format_ = 0;
    std::string customFormat_;
    int sizeIndex_ = kDefaultFontSize;
    int borderColor_ = 0;
    bool dim_ = false;
};

namespace {
constexpr auto kInputs = catalogText(
    "position,list,0:Absolute;1:Top Left;2:Top Center;3:Top Right;4:Middle Left;5:Center;6:Middle Right;7:Bottom Left;8:Bottom Center;9:Bottom Right,Position,Position,Where the text is placed: at the coordinates below or at one of nine places of the image\n"
    "x_coord,int,,X,Position,The x coordinate of the text in the absolute position\n"
    "y_coord,int,,Y,Position,The y coordinate of the text in the absolute position\n"
    "format,list,0:Date and Time;1:Date;2:Time;3:Year Month Day and Time;4:Custom,Format,Text,How the date and time are written\n"
    "custom_format,text,,Custom Format,Text,The layout of the custom format, in which YYYY, MM, DD, HH, MI and SS stand for year, month, day, hours, minutes and seconds\n"
    "font_size,list,", kFontSizeOptions, ",Font Size,Text,The size of the text\n"
    "border_color,list,", kColorOptionsWithNone, ",Border Color,Text,The color of the outline around the characters\n"
    "dim_text_area,bool,0:No;1:Dim,Dim Text Area,Text,Darken the image behind the text so that it reads well\n",
    kColorIndexLine,
    kDisplayAsAnnotationLine,
    kClearImageLine);
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition DisplayDateTimeCoreDefinition = {
    "DisplayDateTimeCore", "Display",
    "Writes the current date and time as text into the image.",
    "Display_DateTime.php", kInputs.c_str(), kOutputs, &createModule<DisplayDateTimeCore>};

}  // namespace oc::modules
