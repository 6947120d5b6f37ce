// Blob_Size: keeps the blobs whose area lies within a range.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// The body is empty, so nothing is declared beyond ModuleCore.
class BlobSizeCore final : public virtual ModuleCore {};

namespace {
// min_area and max_area leave the options field empty, so no bounds are given for them. threshold
// is held to 0;255, the range of one byte of intensity, and a pixel equal to it counts as
// background.
constexpr const char* kInputs =
    "min_area,int,,Min Area,Options,Blobs with fewer pixels than this are removed\n"
    "max_area,int,,Max Area,Options,Blobs with more pixels than this are removed\n"
    "threshold,int,0;255,Threshold,Options,Pixels at or below this intensity count as background\n";
// No result variables are declared.
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition BlobSizeCoreDefinition = {
    "BlobSizeCore", "Blobs",
    "Filters the image for blobs of a specific size",
    "Blob_Size.php", kInputs, kOutputs, &createModule<BlobSizeCore>};

}  // namespace oc::modules
