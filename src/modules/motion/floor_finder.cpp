// Floor_Finder: finds the floor in front of a mobile robot by growing a region from the bottom of the image.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds nothing to ModuleCore, so it declares none of the settings listed below and each call runs
// ModuleCore's own code.
class FloorFinderCore final : public virtual ModuleCore {};

namespace {
// The seed_height range starts at 1, not 0, while tolerance spans the full byte range 0 to 255 and
// smoothing stops at 50.
constexpr const char* kInputs =
    "seed_height,int,1;500,Seed Height,Options,The height in pixels of the strip at the bottom of the picture that is taken as floor\n"
    "tolerance,int,0;255,Tolerance,Options,The largest color difference from the floor sample that still counts as floor\n"
    "smoothing,int,0;50,Smoothing,Options,The size of the filter that smooths the floor outline\n"
    "result_type,list,0:Floor Mask;1:Obstacle Mask;2:Outline,Result Type,Results,How the floor is shown\n";
// FLOOR_PROFILE is an int_array with one row number per image column; FLOOR_AREA is a single int
// count of pixels.
constexpr const char* kOutputs =
    "FLOOR_AREA,int,,Floor Area,Results,The number of floor pixels\n"
    "FLOOR_PROFILE,int_array,,Floor Profile,Coordinates,The row of the farthest floor pixel in each image column\n";
}  // namespace

// Files the core in the Other group and names its .php page; createModule<FloorFinderCore> is the
// factory.
extern const ModuleDefinition FloorFinderCoreDefinition = {
    "FloorFinderCore", "Other",
    "Finds the floor in front of a mobile robot by growing a region from the bottom of the image.",
    "Floor_Finder.php", kInputs, kOutputs, &createModule<FloorFinderCore>};

}  // namespace oc::modules
