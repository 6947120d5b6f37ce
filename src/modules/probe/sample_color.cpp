// Sample_Color: measures the average color of a sample area and its nearest candidate color.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Declares no members of its own, so all of the module's behavior comes from ModuleCore; final
// forbids further derivation.
class SampleColorCore final : public virtual ModuleCore {};

namespace {
// Each record takes one line and ends with a newline: name, type, options, label, group and
// description. The options field is either empty or value:label pairs joined by semicolons. Going
// by the descriptions, x and y apply when source_mode is 0 and array_variable when it is 1.
constexpr const char* kInputs =
    "use_origin,bool,0:no;1:yes,Use Origin,Options,Move and turn the probe with ORIGIN_X, ORIGIN_Y and ORIGIN_ANGLE (as published by Origin_Probe)\n"
    "source_mode,list,0:Fixed Point;1:Array Variable,Source Mode,Options,Sample around the point below or around every point of an array variable\n"
    "x,int,,X,Points,The x coordinate of the center of the sample area\n"
    "y,int,,Y,Points,The y coordinate of the center of the sample area\n"
    "array_variable,int_array,,Array Variable,Points,The variable holding x y pairs to sample around\n"
    "sample_rows,int,,Sample Rows,Options,The number of rows of samples\n"
    "sample_cols,int,,Sample Columns,Options,The number of columns of samples\n"
    "sample_spacing,int,,Sample Spacing,Options,The distance in pixels between samples\n"
    "colors,text,,Colors,Options,The candidate colors separated by commas (names or # followed by RRGGBB) among which the nearest is reported\n";
// The records use the same layout as the inputs. Packing follows the COLOR_SAMPLE_RGB description:
// an average of red 200, green 100 and blue 50 packs to 13132850, and COLOR_SAMPLE reads #C86432.
constexpr const char* kOutputs =
    "COLOR_SAMPLE_R,int,,Red,Results,The average red value of the samples\n"
    "COLOR_SAMPLE_G,int,,Green,Results,The average green value of the samples\n"
    "COLOR_SAMPLE_B,int,,Blue,Results,The average blue value of the samples\n"
    "COLOR_SAMPLE,text,,Color Sample,Results,The average color of the samples as # followed by RRGGBB\n"
    "COLOR_SAMPLE_RGB,int,,Color Sample RGB,Results,The average color packed as red times 65536 plus green times 256 plus blue\n"
    "COLOR_SAMPLE_NEAREST,text,,Nearest Color,Results,The candidate color nearest to the average\n"
    "COLOR_SAMPLE_NEAREST_RGB,int,,Nearest Color RGB,Results,The nearest candidate color packed as the average is\n"
    "COLOR_SAMPLE_CONFIDENCE,float,,Confidence,Results,How close the average is to the nearest candidate color from 0 to 1\n";
}  // namespace

// The fields in order are the module's name, its category, a one-line summary, its help page, the
// input and output catalogs, and the factory that builds a SampleColorCore.
extern const ModuleDefinition SampleColorCoreDefinition = {
    "SampleColorCore", "Colors",
    "Samples the average color of an area and finds the nearest of a list of colors.",
    "Sample_Color.php", kInputs, kOutputs, &createModule<SampleColorCore>};

}  // namespace oc::modules
