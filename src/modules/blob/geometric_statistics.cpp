// Geometric_Statistics: measures the area, perimeter, bounding box and circularity of each blob.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds no members of its own; its behaviour comes from ModuleCore, inherited virtually.
class GeometryCore final : public virtual ModuleCore {};

namespace {
// Each line describes one parameter as comma-separated fields: key, type, range or choices, label,
// group and help text. List choices are value:name pairs joined by semicolons.
constexpr const char* kInputs =
    "min_size,int,0;1000000,Minimum Size,Options,The smallest blob area in pixels that is measured\n"
    "sort_by,list,0:None;1:Area;2:X;3:Y,Sort By,Options,The order in which the blobs are reported\n"
    "display,bool,0:Off;1:On,Display,Display,Whether the bounding boxes are drawn\n";
// Outputs follow the same layout, with the range field left empty.
constexpr const char* kOutputs =
    "GEOMETRY_COUNT,int,,Blob Count,Results,The number of blobs measured\n"
    "GEOMETRY_AREAS,int_array,,Areas,Results,The area of each blob in pixels\n"
    "GEOMETRY_PERIMETERS,float_array,,Perimeters,Results,The outline length of each blob\n"
    "GEOMETRY_CIRCULARITY,float_array,,Circularity,Results,The circularity of each blob, 1 for a perfect disc\n"
    "GEOMETRY_BOUNDS,int_array,,Bounding Boxes,Coordinates,The x, y, width and height of the bounding box of each blob\n";
}  // namespace

// Names the module GeometryCore, places it in the Analysis group, and gives
// createModule<GeometryCore> as the way to make it.
extern const ModuleDefinition GeometryCoreDefinition = {
    "GeometryCore", "Analysis",
    "Measures the area, perimeter, bounding box and circularity of each blob.",
    "Geometric_Statistics.php", kInputs, kOutputs, &createModule<GeometryCore>};

}  // namespace oc::modules
