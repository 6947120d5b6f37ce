// Blob_Overlap: keeps or removes blobs by whether they overlap blobs of another image.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// The class body is empty, so it declares no parameters and every virtual call on it runs
// ModuleCore's own version.
class BlobOverlapCore final : public virtual ModuleCore {};

namespace {
// One parameter per line, with fields name, type, options as value:label pairs, label, group and
// description.
constexpr const char* kInputs =
    "image1,text,,Blob Image,Options,The name of the stored image whose blobs are kept or removed\n"
    "image2,text,,Overlap Image,Options,The name of the stored image whose blobs are tested for overlap\n"
    "invert_results,bool,0:no;1:yes,Invert Results,Options,Keep the blobs that do not overlap instead of those that do\n";
// Empty, so no result variables are declared.
constexpr const char* kOutputs = "";
}  // namespace

// extern gives this const object external linkage, so other translation units can name it.
extern const ModuleDefinition BlobOverlapCoreDefinition = {
    "BlobOverlapCore", "Blobs",
    "Removes blobs based on overlapping blobs in another image",
    "Blob_Overlap.php", kInputs, kOutputs, &createModule<BlobOverlapCore>};

}  // namespace oc::modules
