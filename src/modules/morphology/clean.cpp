// Clean: removes objects smaller than a given size.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class CleanCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "blob_size,int,,Blob Size,Options,Objects with fewer pixels than this are removed, 0 removes all\n"
    "check_border,bool,0:Keep border objects;1:Check border,Check Border,Options,Also remove small objects that touch the image border\n"
    "four_pixel_connectivity,bool,0:eightway;1:fourway,Connectivity,Options,Whether pixels connect only through their four sides or also through their corners\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition CleanCoreDefinition = {
    "CleanCore", "Morphology",
    "Removes small objects from the image.",
    "Clean.php", kInputs, kOutputs, &createModule<CleanCore>};

}  // namespace oc::modules
