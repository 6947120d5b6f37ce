// MSER: finds maximally stable extremal regions: areas whose outline stays the same over a range of thresholds.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Declares no members and no constructor, so the delta, area, variation and polarity settings are
// not bound to fields here; all behaviour is inherited from ModuleCore.
class MSERCore final : public virtual ModuleCore {};

namespace {
// Each line reads name, type, range, label, group, description; polarity is a list whose
// value:label pairs 0:Dark Regions, 1:Bright Regions and 2:Both give three choices stored as 0, 1
// and 2.
constexpr const char* kInputs =
    "delta,int,1;100,Delta,Options,The threshold step over which stability is measured\n"
    "min_area,int,1;1000000,Minimum Area,Options,The smallest region area in pixels\n"
    "max_area,int,1;10000000,Maximum Area,Options,The largest region area in pixels\n"
    "max_variation,float,0.0;1.0,Maximum Variation,Options,The largest relative area change allowed for a stable region\n"
    "polarity,list,0:Dark Regions;1:Bright Regions;2:Both,Polarity,Options,Whether dark or bright regions (or both) are found\n";
// Results in the same layout, with the range field empty.
constexpr const char* kOutputs =
    "MSER_COUNT,int,,Region Count,Results,The number of stable regions found\n"
    "MSER_BOXES,int_array,,Regions,Coordinates,The x, y, width and height of the bounding box of each region\n";
}  // namespace

// Names the type, its category, the description, the help page, the setting and result tables and
// the factory that builds the module.
extern const ModuleDefinition MSERCoreDefinition = {
    "MSERCore", "Blobs",
    "Finds maximally stable extremal regions: areas whose outline stays the same over a range of thresholds.",
    "MSER.php", kInputs, kOutputs, &createModule<MSERCore>};

}  // namespace oc::modules
