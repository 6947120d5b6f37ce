// Movement: detects movement by comparing the current frame with an earlier one.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds no members or overrides to ModuleCore, so the settings below exist only in the catalog text
// and not in the class.
class MovementCore final : public virtual ModuleCore {};

namespace {
// The min_pixels range runs to 1000000, and frame_gap starts at 1, so the table never offers
// comparing a frame with itself.
constexpr const char* kInputs =
    "threshold,int,0;255,Threshold,Options,The smallest change of a pixel that counts as movement\n"
    "min_pixels,int,0;1000000,Minimum Pixels,Options,The number of changed pixels needed to report movement\n"
    "frame_gap,int,1;100,Frame Gap,Options,The number of frames between the compared images\n"
    "result_type,list,0:Difference;1:White Mask;2:Original,Result Type,Results,What the module shows after processing\n";
// MOVEMENT_BOX is an int_array of four values in the order x, y, width, height; MOVEMENT_DETECTED
// is a bool, not an int.
constexpr const char* kOutputs =
    "MOVEMENT_DETECTED,bool,,Movement,Results,Whether movement was detected\n"
    "MOVEMENT_PIXELS,int,,Changed Pixels,Results,The number of pixels that changed\n"
    "MOVEMENT_BOX,int_array,,Movement Box,Coordinates,The x, y, width and height of the area that changed\n";
}  // namespace

// Files the core in the Other group with its .php page and createModule<MovementCore> as the
// factory.
extern const ModuleDefinition MovementCoreDefinition = {
    "MovementCore", "Other",
    "Detects movement by comparing the current frame with an earlier one.",
    "Movement.php", kInputs, kOutputs, &createModule<MovementCore>};

}  // namespace oc::modules
