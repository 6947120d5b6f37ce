// Catalog texts composed from the code's tables and ranges: the generated options and the whole
// inputs texts of modules that use them are the texts the catalog fixes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "catalog/catalog.h"
#include "core/option_tables.h"
#include "image/draw.h"
#include "image/markers.h"
#include "modules/threshold/thresholding.h"

namespace oc {
namespace {

// Each generated option text must equal the literal the catalog shows, byte for byte. Prefixed
// lists write "value:caption" entries joined by ';', and the plain ones keep only captions or
// values. The WithNone lists are the same lists with "0:none;" in front, and a range such as
// kLevelRange gives only its two bounds, "0;255", not every value between them.
TEST(CatalogOptions, TablesGiveTheListsTheCatalogShows) {
    // Holds one generated text beside its expected literal; the literals have static storage, so a
    // string_view of them stays valid for the whole test.
    const struct {
        std::string generated;  // a copy: some generated texts here are temporaries
        std::string_view expected;
    } cases[] = {
        {std::string(kColorOptions.view()), "1:black;2:blue;3:green;4:orange;5:purple;6:red;7:white;8:yellow"},
        {std::string(kColorOptionsWithNone.view()), "0:none;1:black;2:blue;3:green;4:orange;5:purple;6:red;7:white;8:yellow"},
        {std::string(kFontSizeOptions.view()),
         "0:Tiny (6pt);1:Small (8pt);2:Normal (10pt);3:Large (12pt);4:Huge (24pt);5:Gigantic (36pt);6:Ginormous (48pt)"},
        {std::string(kFontSizeCaptions.view()),
         "Tiny (6pt);Small (8pt);Normal (10pt);Large (12pt);Huge (24pt);Gigantic (36pt);Ginormous (48pt)"},
        {std::string(kMarkerShapeOptions.view()),
         "1:dot;2:crosshair;3:x-mark;4:filled square;5:square;6:filled circle;7:circle;8:filled triangle;"
         "9:triangle;10:filled star;11:star;12:filled diamond;13:diamond"},
        {std::string(kMarkerShapeOptionsWithNone.view()),
         "0:none;1:dot;2:crosshair;3:x-mark;4:filled square;5:square;6:filled circle;7:circle;8:filled triangle;"
         "9:triangle;10:filled star;11:star;12:filled diamond;13:diamond"},
        {std::string(threshold::kResultTypeOptions.view()), "0:White Mask;1:Black Mask;2:Fore Masked;3:Back Masked"},
        {std::string(rangeOptions<threshold::kLevelRange>().view()), "0;255"},
        {std::string(rangeOptions<threshold::kPercentRange>().view()), "0;100"},
        {std::string(kThicknessOptions.view()), "1;1.5;2;3;4;5;6;7;8;9;10;15;20;25;30;35;40;45;50"},
    };
    // EXPECT_EQ compares the std::string with the string_view by content, and on failure prints
    // both texts, which shows where a table and the catalog differ.
    for (const auto& c : cases) EXPECT_EQ(c.generated, c.expected);
}

// The readers and the lists name the same entries.
TEST(CatalogOptions, ListCaptionsAreTheNamesTheReadersUse) {
    // Colors start at 1 because the plain color list begins with "1:black"; index 0 is the "none"
    // entry of the WithNone list and is left out here.
    for (int index = 1; index <= kLastListedColor; ++index) {
        // The caption the list shows for an index must be the very name of that index, so a list
        // entry and the name the readers use never differ.
        EXPECT_EQ(colorIndexCaption(index), colorIndexName(index));
        // Reading the name back must give the same color as the index itself, a round trip from
        // index to name to color; the streamed name identifies the failing entry.
        EXPECT_TRUE(parseColor(colorIndexName(index)) == colorOfIndex(index)) << colorIndexName(index);
    }
    // Font sizes start at 0, as "0:Tiny (6pt)" does in kFontSizeOptions, and run to kFontSizeCount
    // - 1.
    for (int index = 0; index < kFontSizeCount; ++index) {
        // The caption used in the list and the label the reader knows are the same text for each
        // size.
        EXPECT_EQ(fontSizeCaption(index), fontSizeLabel(index));
        // Parsing a label must give back its own index, so the list and the reader agree on
        // numbering too.
        EXPECT_EQ(parseFontSize(fontSizeLabel(index)), index);
    }
    // Shapes run from 1 to kMarkerShapeCount, matching the list that starts at "1:dot"; 0 is the
    // "none" entry of the WithNone list.
    for (int shape = 1; shape <= kMarkerShapeCount; ++shape) {
        // The caption is copied into a std::string so that c_str() hands the reader a
        // zero-terminated text, alive until the end of this full expression; the reader must map
        // it back to the same shape number.
        EXPECT_EQ(markerShapeFromText(std::string(markerShapeCaption(shape)).c_str()), shape);
    }
}

// Whole inputs texts of modules that use generated options and ranges, as the catalog fixes them.
TEST(CatalogTexts, ComposedInputsAreTheFixedTexts) {
    // Each case pairs a catalog module name with its complete inputs text: one line per setting
    // ending in '\n', starting with the setting name, its type and its options.
    const struct {
        const char* module;
        // The options parts hold the generated texts: Threshold's hysteresis "0;255" and
        // result_type list, Display_DateTime's font_size and border_color lists,
        // Center_of_Gravity's shape_index and color_index lists, all equal to the tables checked
        // in the first test.
        std::string_view inputs;
    } cases[] = {
        {"Threshold",
         "start,int,,Start,Histogram,The lower threshold bound below which pixels are removed\n"
         "end,int,,End,Histogram,The upper threshold bound above which pixels are removed\n"
         "hysteresis,int,0;255,Hysteresis,Options,The allowed hysteresis (touching) value\n"
         "channel,list,0:Intensity;1:Saturation,Histogram,Select if you want to threshold the image using intensity or saturation amounts\n"
         "result_type,list,0:White Mask;1:Black Mask;2:Fore Masked;3:Back Masked,Result Type,Results,How the results of the thresholding should be presented\n"},
        {"Display_DateTime",
         "position,list,0:Absolute;1:Top Left;2:Top Center;3:Top Right;4:Middle Left;5:Center;6:Middle Right;7:Bottom Left;8:Bottom Center;9:Bottom Right,Position,Position,Where the text is placed: at the coordinates below or at one of nine places of the image\n"
         "x_coord,int,,X,Position,The x coordinate of the text in the absolute position\n"
         "y_coord,int,,Y,Position,The y coordinate of the text in the absolute position\n"
         "format,list,0:Date and Time;1:Date;2:Time;3:Year Month Day and Time;4:Custom,Format,Text,How the date and time are written\n"
         "custom_format,text,,Custom Format,Text,The layout of the custom format, in which YYYY, MM, DD, HH, MI and SS stand for year, month, day, hours, minutes and seconds\n"
         "font_size,list,0:Tiny (6pt);1:Small (8pt);2:Normal (10pt);3:Large (12pt);4:Huge (24pt);5:Gigantic (36pt);6:Ginormous (48pt),Font Size,Text,The size of the text\n"
         "border_color,list,0:none;1:black;2:blue;3:green;4:orange;5:purple;6:red;7:white;8:yellow,Border Color,Text,The color of the outline around the characters\n"
         "dim_text_area,bool,0:No;1:Dim,Dim Text Area,Text,Darken the image behind the text so that it reads well\n"
         "color_index,list,1:black;2:blue;3:green;4:orange;5:purple;6:red;7:white;8:yellow,Color,Display,The color to draw with\n"
         "display_as_annotation,bool,0:Draw into image;1:Annotation only,Display as Annotation,Display,Draw only when the image is annotated instead of into the processed image\n"
         "clear_image,bool,0:Keep image;1:Clear image,Clear Image,Display,Clear the image to black before drawing\n"},
        {"Center_of_Gravity",
         "threshold,int,,Threshold,Tests,The lowest share of non-black pixels in the image in tenths of a percent; 0 or below switches the test off\n"
         "density,int,,Density,Tests,The lowest share of non-black pixels in the box in tenths (10 means full); 0 or below switches the test off\n"
         "box_size,list,0:5%;1:10%;2:20%;3:30%;4:40%;5:50%;6:60%;7:70%;8:80%;9:90%;10:100%,Box Size,Options,The share of the total weight the box around the center must hold\n"
         "use_subpixel,bool,0:no;1:yes,Use Subpixel,Options,Publish the center as decimal values instead of whole pixels\n"
         "show_box,bool,0:no;1:yes,Show Box,Display,Draw the box\n"
         "connect_line,bool,0:no;1:yes,Connect Line,Display,Draw a line from the image center to the center of gravity\n"
         "show_coord,bool,0:no;1:yes,Show Coordinates,Display,Write the coordinates next to the box\n"
         "show_cog,bool,0:no;1:yes,Show COG,Display,Draw an indicator at the center of gravity\n"
         "shape_index,list,0:none;1:dot;2:crosshair;3:x-mark;4:filled square;5:square;6:filled circle;7:circle;8:filled triangle;9:triangle;10:filled star;11:star;12:filled diamond;13:diamond,Shape,Display,The indicator shape\n"
         "color_index,list,1:black;2:blue;3:green;4:orange;5:purple;6:red;7:white;8:yellow,Color,Display,The color of all graphics\n"
         "size_index,int,,Size,Display,The indicator size: 0 to 15 are pixels, 16 to 21 give 20 to 45, 22 and above give 100, 200 and so on\n"
         "display_as_annotation,bool,0:no;1:yes,Display As Annotation,Display,Draw in the annotation pass instead of into the image\n"
         "overlay_image,text,,Overlay Image,Display,The name of the image the graphics are drawn on (Current for the processed image)\n"},
        {"State_Machine",
         "state_count,int,1;16,State Count,Options,The number of states, numbered from 0\n"
         "initial_state,int,0;15,Initial State,Options,The state the machine starts in\n"
         "state_variable,text,,State Variable,Options,The variable that holds the number of the current state\n"
         "state_x_condition,text,,Condition,States,An expression that moves the machine from state x to its next state when it is true, x counting from 0\n"
         "state_x_next_state,int,0;15,Next State,States,The state entered when the condition of state x holds\n"
         "state_x_time_limit,int,,Time Limit,States,How long the machine may stay in state x before it moves to its timeout state, 0 for no limit\n"
         "state_x_time_unit,list,0:days;1:hours;2:minutes;3:seconds;4:milliseconds,Time Unit,States,The unit of the time limit of state x\n"
         "state_x_timeout_state,int,0;15,Timeout State,States,The state entered when the time limit of state x runs out\n"
         "state_x_variable_set_y,text,,Variable to Set,States,The name of variable y that is set when state x is entered, y counting from 1 to 8\n"
         "state_x_value_set_y,text,,Value to Set,States,The value given to variable y of state x: text, a [variable] or an [expression]\n"},
    };
    // Every module is looked up and compared in turn, so one run reports each mismatching module
    // by name.
    for (const auto& c : cases) {
        const CatalogRow* row = findCatalogRow(c.module);
        // ASSERT_NE ends the whole test when a name has no row, since the row is dereferenced
        // next.
        ASSERT_NE(row, nullptr) << c.module;
        // The inputs text is compared whole, so a change in any generated table, range or fixed
        // wording shows up here as a difference.
        EXPECT_EQ(row->definition->inputs, c.inputs) << c.module;
    }
}

}  // namespace
}  // namespace oc
