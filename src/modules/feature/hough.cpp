// Hough: finds straight lines in an edge image with a Hough accumulator.
#include "core/module_definition.h"
#include "core/option_tables.h"
#include "image/draw.h"
#include "modules/definitions.h"

namespace oc::modules {

// Declares nothing, so ModuleCore's members serve this module as they are.
class HoughCore final : public virtual ModuleCore {};

namespace {
// thickness stores the position of its caption, so it is an int_index; amount is a fraction of
// the strongest accumulator cell (default 0.5), so it is a float.
constexpr auto kInputs = catalogText(
    "color_index,list,", kColorOptions, ",Line Color,Display,The color the found lines are drawn in\n"
    "overlay_image,text,,Overlay On,Display,The name of the image the lines are drawn on; empty for the current image\n"
    "thickness,int_index,", kThicknessOptions, ",Thickness,Display,The thickness of the drawn lines\n"
    "min_angle,float,0.0;180.0,Min Angle,Options,The start of the range of line directions kept, in degrees; the range wraps past 180 when the start is above the end\n"
    "max_angle,float,0.0;180.0,Max Angle,Options,The end of the range of line directions kept, in degrees; 0 to 180 keeps every line\n"
    "amount,float,0.0;1.0,Threshold,Options,The share of the strongest line's votes a line needs to be reported\n"
    "bound,bool,0:no;1:yes,Bound,Options,End each line at the pixels that voted for it instead of at the image border\n"
    "gradient,bool,0:no;1:yes,Gradient,Options,Let every pixel vote with its intensity instead of bright pixels voting once\n"
    "accuracy_index,int,0;6,Accuracy Index,Options,Each step halves the accumulator resolution (256 at 0) and speeds up the search\n"
    "peak_isolation,int,0;100,Peak Isolation,Peaks,The half-width of the accumulator window in which a line must be the strongest\n"
    "peak_count,int,,Peak Count,Peaks,The most lines published; 0 publishes all\n"
    "peak_sharpness,int,,Peak Sharpness,Peaks,How much a line must stand out from its accumulator neighbors; 0 switches the test off\n");
// HOUGH_LINES holds four ints per line, its two end points, and HOUGH_LINE_INTENSITIES the lines'
// strengths; peak_count caps how many lines are published, with 0 publishing all, so a count of 3
// gives at most 12 coordinates.
constexpr const char* kOutputs =
    "HOUGH_LINES,int_array,,Hough Lines,Results,The X Y XX YY coordinates of the found lines\n"
    "HOUGH_LINE_INTENSITIES,int_array,,Hough Line Intensities,Results,The strength of the detected lines\n";
}  // namespace

// c_str() turns the catalogText result into the text the definition takes. By the row texts,
// accuracy_index 3 halves 256 three times to 32, a min_angle of 150 with a max_angle of 30 keeps
// 150 to 180 and 0 to 30, and amount 0.5 keeps lines with half the strongest line's votes or more.
extern const ModuleDefinition HoughCoreDefinition = {
    "HoughCore", "Matching",
    "Identifies straight lines in an edge detected image.",
    "Hough.php", kInputs.c_str(), kOutputs, &createModule<HoughCore>};

}  // namespace oc::modules
