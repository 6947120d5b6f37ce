// Levels: maps the intensities between a black point and a white point onto the full range, with a mid-tone adjustment.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class HistogramLevelsCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "black_point,int,0;255,Black Point,Levels,The input intensity that becomes black\n"
    "white_point,int,0;255,White Point,Levels,The input intensity that becomes white\n"
    "gamma,float,0.1;10.0,Midtones,Levels,The gamma applied between the black and white points\n"
    "output_black,int,0;255,Output Black,Output,The darkest output intensity\n"
    "output_white,int,0;255,Output White,Output,The brightest output intensity\n"
    "automatic,bool,0:Manual;1:Automatic,Automatic,Options,Whether the black and white points are taken from the histogram\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition HistogramLevelsCoreDefinition = {
    "HistogramLevelsCore", "Histogram",
    "Maps the intensities between a black point and a white point onto the full range, with a mid-tone adjustment.",
    "Levels.php", kInputs, kOutputs, &createModule<HistogramLevelsCore>};

}  // namespace oc::modules
