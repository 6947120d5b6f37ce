// Moment_Statistics: computes the image moments of each blob: area, center, orientation and eccentricity.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds no members and no constructor of its own, so none of the settings named in kInputs is
// declared here; whatever the module does comes from ModuleCore.
class MomentsCore final : public virtual ModuleCore {};

namespace {
// One setting per line: name, type, range or options, label, group, description; an int range is
// written low;high (here 0;1000000), and a bool lists its two choices as value:label pairs joined
// by ';'.
constexpr const char* kInputs =
    "min_size,int,0;1000000,Minimum Size,Options,The smallest blob area in pixels that is measured\n"
    "weighting,bool,0:Binary;1:Intensity Weighted,Weighting,Options,Whether pixels count equally or by their intensity\n"
    "display,bool,0:Off;1:On,Display,Display,Whether the center and orientation of each blob are drawn\n";
// One result per line in the same form, with the range field left empty.
constexpr const char* kOutputs =
    "MOMENT_COUNT,int,,Blob Count,Results,The number of blobs measured\n"
    "MOMENT_CENTERS,float_array,,Centers,Coordinates,The center of each blob as x and y pairs\n"
    "MOMENT_ORIENTATIONS,float_array,,Orientations,Results,The angle of the major axis of each blob in degrees\n"
    "MOMENT_ECCENTRICITY,float_array,,Eccentricity,Results,The eccentricity of each blob, 0 for a disc\n"
    "MOMENT_HU,float_array,,Hu Moments,Results,The seven Hu invariant moments of each blob\n";
}  // namespace

// extern gives this const object external linkage, so other files can reach it;
// createModule<MomentsCore> is the factory for the module it describes.
extern const ModuleDefinition MomentsCoreDefinition = {
    "MomentsCore", "Analysis",
    "Computes the image moments of each blob: area, center, orientation and eccentricity.",
    "Moment_Statistics.php", kInputs, kOutputs, &createModule<MomentsCore>};

}  // namespace oc::modules
