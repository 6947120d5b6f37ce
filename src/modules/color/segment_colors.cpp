// Segment_Colors: splits the image into regions of similar color and paints each region with its mean color.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class SegmentColorsCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "tolerance,int,0;255,Tolerance,Options,The largest color difference within one region\n"
    "min_size,int,1;100000,Minimum Size,Options,Regions smaller than this number of pixels are merged into a neighbor\n"
    "color_space,list,0:RGB;1:HSV;2:Lab,Color Space,Options,The color space in which differences are measured\n"
    "result_type,list,0:Mean Color;1:Random Color;2:Outlines,Result Type,Results,How the regions are shown\n";
constexpr const char* kOutputs =
    "SEGMENT_COUNT,int,,Region Count,Results,The number of regions found\n";
}  // namespace

extern const ModuleDefinition SegmentColorsCoreDefinition = {
    "SegmentColorsCore", "Colors",
    "Splits the image into regions of similar color and paints each region with its mean color.",
    "Segment_Colors.php", kInputs, kOutputs, &createModule<SegmentColorsCore>};

}  // namespace oc::modules
