// Voronoi_Diagram: divides the image into the regions closest to each blob and draws their boundaries.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class VoronoiCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "seeds,bool,0:Blob Outlines;1:Blob Centers,Seeds,Options,Whether distances are measured to blob outlines or to blob centers\n"
    "result_type,list,0:Boundaries;1:Colored Regions;2:Boundaries On Image,Result Type,Results,How the regions are shown\n"
    "line_color,text,,Line Color,Display,The color of the boundaries\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition VoronoiCoreDefinition = {
    "VoronoiCore", "Blobs",
    "Divides the image into the regions closest to each blob and draws their boundaries.",
    "Voronoi_Diagram.php", kInputs, kOutputs, &createModule<VoronoiCore>};

}  // namespace oc::modules
