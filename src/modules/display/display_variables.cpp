// Display_Variables: writes variable names and values as text at the image's edges, corners and centre.
// Nine places take variables: the four edges, the four corners and the centre.
#include "core/module_definition.h"
#include "core/option_tables.h"
#include "modules/display/display_common.h"
#include "modules/definitions.h"

namespace oc::modules {

// Each screen position lists its variables one per line as "NAME: value" (or the value alone),
// placed 4 pixels inside the image: north at the top centre, south at the bottom centre, west and
// east at the middle of the sides, the corners in the corners and center in the middle.
class DisplayVariablesCore final : public DisplayModule {
public:
    // Registers one text setting per region, named after the region, plus the colors, the font
    // size and the flags. The border color defaults to index 0.
    DisplayVariablesCore() {
        declareInt("font_color_index", fontColor_, 7);
        declareInt("border_color_index", borderColor_, 0);
        declareFontSize("font_size_index", sizeIndex_);
        declareBool("dim_background", dim_, false);
        declareBool("display_value_only", valueOnly_, false);
        // The pointer difference &region - kRegions gives the region's index, so names_[i] always
        // belongs to kRegions[i]. For example, "east" is index 3.
        for (const Region& region : kRegions) declareText(region.name, names_[&region - kRegions], "");
        declareBool("display_as_annotation", asAnnotation_, false);
        declareBool("clear_image", clearImage_, false);
    }

private:
    // Pairs a setting name with an anchor point, numbered 1 to 9 in the same way as Display_Text's
    // relative_index list.
    struct Region {
        const char* name;
        int anchor;
    };
    // This order fixes the indexes of names_. The anchors follow the compass: north is Top Center
    // (2), southwest is Bottom Left (7) and center is 5.
    static constexpr Region kRegions[9] = {{"north", 2},     {"south", 8},     {"west", 4},
                                           {"east", 6},      {"northwest", 1}, {"northeast", 3},
                                           {"southwest", 7}, {"southeast", 9}, {"center", 5}};
    // Passed to imageAnchor as the inset in pixels from the image edges.
    static constexpr int kMargin = 4;

    void draw(const Canvas& canvas) override {
        // Unlike Display_Text, the border color here is the user's choice. All nine regions share
        // this one style.
        const TextStyle style{sizeIndex_, colorOfIndex(fontColor_), colorOfIndex(borderColor_), dim_};
        for (int i = 0; i < 9; ++i) {
            std::vector<std::string> lines;
            // Each line of a region's setting names one variable.
            for (const std::string& raw : splitStringList(names_[i].c_str(), '\n')) {
                const std::string name = trimmed(raw);
                // Blank and whitespace-only lines are skipped, so they add no empty lines to the
                // block.
                if (name.empty()) continue;
                const std::string value = readVariableText(name);
                // For the name "TEMP" with the value "21", this writes "TEMP: 21", or "21" alone
                // when valueOnly_ is set.
                lines.push_back(valueOnly_ ? value : name + ": " + value);
            }
            // A region that names no variable draws nothing at all.
            if (!lines.empty()) {
                drawTextBlock(canvas, lines, imageAnchor(kRegions[i].anchor, canvas.width, canvas.height, kMargin), style);
            }
        }
    }

    // Strips spaces, tabs and carriage returns from both ends, so "  TEMP \r" gives "TEMP". In
    // that case first = 2 and the last kept index is 5, so the length is 5 - 2 + 1 = 4.
    static std::string trimmed(const std::string& text) {
        const auto first = text.find_first_not_of(" \t\r");
        // An empty or all-whitespace line gives an empty string, which draw then skips.
        if (first == std::string::npos) return {};
        return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
    }

    int fontColor_ = 7;
    int borderColor_ = 0;
    int sizeIndex_ = kDefaultFontSize;
    bool dim_ = false;
    bool valueOnly_ = false;
    // Holds one setting text per region, indexed like kRegions.
    std::string names_[9];
};

namespace {
constexpr auto kInputs = catalogText(
    "font_color_index,list,", kColorOptions, ",Font Color,Text,The color of the text\n"
    "border_color_index,list,", kColorOptionsWithNone, ",Border Color,Text,The color of the outline around the characters\n"
    "font_size_index,list,", kFontSizeOptions, ",Font Size,Text,The size of the text\n"
    "dim_background,bool,0:No;1:Dim,Dim Background,Text,Darken the image behind the text so that it reads well\n"
    "display_value_only,bool,0:Name and value;1:Value only,Display Value Only,Text,Write only the values without the variable names\n"
    "north,text,,North,Variables,The variables shown at the top edge of the image, one per line\n"
    "south,text,,South,Variables,The variables shown at the bottom edge of the image, one per line\n"
    "west,text,,West,Variables,The variables shown at the left edge of the image, one per line\n"
    "east,text,,East,Variables,The variables shown at the right edge of the image, one per line\n"
    "northwest,text,,Northwest,Variables,The variables shown at the top left corner of the image, one per line\n"
    "northeast,text,,Northeast,Variables,The variables shown at the top right corner of the image, one per line\n"
    "southwest,text,,Southwest,Variables,The variables shown at the bottom left corner of the image, one per line\n"
    "southeast,text,,Southeast,Variables,The variables shown at the bottom right corner of the image, one per line\n"
    "center,text,,Center,Variables,The variables shown at the centre of the image, one per line\n",
    kDisplayAsAnnotationLine,
    kClearImageLine);
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition DisplayVariablesCoreDefinition = {
    "DisplayVariablesCore", "Display",
    "Writes the names and values of variables as text at the edges, corners and centre of the image.",
    "Display_Variables.php", kInputs.c_str(), kOutputs, &createModule<DisplayVariablesCore>};

}  // namespace oc::modules
