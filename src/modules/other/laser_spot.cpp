// Laser_Spot: finds the brightest laser spot in the image and reports its position.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds no members.
class LaserSpotCore final : public virtual ModuleCore {};

namespace {
// min_size (1 to 10000) and max_size (1 to 100000) bound the spot area in pixels. With 5 and 500,
// a spot of 600 pixels falls outside the limits; threshold runs 0 to 255.
constexpr const char* kInputs =
    "laser_color,list,0:Red;1:Green;2:Blue;3:Intensity,Laser Color,Options,The channel in which the laser appears brightest\n"
    "threshold,int,0;255,Threshold,Options,The smallest value that counts as laser light\n"
    "min_size,int,1;10000,Minimum Size,Options,The smallest spot area in pixels\n"
    "max_size,int,1;100000,Maximum Size,Options,The largest spot area in pixels\n"
    "display,bool,0:Off;1:On,Display,Display,Whether the results are drawn into the image\n";
// LASER_X and LASER_Y are floats, and they are meaningful only when LASER_SPOT_FOUND is true.
constexpr const char* kOutputs =
    "LASER_SPOT_FOUND,bool,,Found,Results,Whether a laser spot was found\n"
    "LASER_X,float,,Laser X,Coordinates,The x coordinate of the spot center\n"
    "LASER_Y,float,,Laser Y,Coordinates,The y coordinate of the spot center\n";
}  // namespace

// extern gives the definition external linkage so other files can reach it.
extern const ModuleDefinition LaserSpotCoreDefinition = {
    "LaserSpotCore", "Other",
    "Finds the brightest laser spot in the image and reports its position.",
    "Laser_Spot.php", kInputs, kOutputs, &createModule<LaserSpotCore>};

}  // namespace oc::modules
