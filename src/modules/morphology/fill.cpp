// Fill: fills holes in objects up to a given size.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class FillCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "size,int,,Size,Options,Holes with fewer pixels than this are filled, 0 fills all\n"
    "fill_with_average_color,bool,0:White;1:Average color,Fill with Average Color,Options,Fill each hole with the average color around it instead of white\n"
    "check_border,bool,0:Keep border holes;1:Check border,Check Border,Options,Also fill background regions that touch the image border\n"
    "four_pixel_connectivity,bool,0:eightway;1:fourway,Connectivity,Options,Whether pixels connect only through their four sides or also through their corners\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition FillCoreDefinition = {
    "FillCore", "Morphology",
    "Fills the holes in objects.",
    "Fill.php", kInputs, kOutputs, &createModule<FillCore>};

}  // namespace oc::modules
