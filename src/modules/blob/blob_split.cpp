// Blob_Split: splits blobs where they narrow.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// The body is empty, so all behaviour comes from ModuleCore.
class BlobSplitCore final : public virtual ModuleCore {};

namespace {
// neck_width is bounded by 1;100. min_area gives no bounds, and a piece smaller than it stays
// joined to its blob.
constexpr const char* kInputs =
    "neck_width,int,1;100,Neck Width,Options,Blobs are split where they narrow to this width in pixels or less\n"
    "min_area,int,,Min Area,Options,Pieces smaller than this many pixels are not split off\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition BlobSplitCoreDefinition = {
    "BlobSplitCore", "Blobs",
    "Splits blobs along appropriate blob boundries.",
    "Blob_Split.php", kInputs, kOutputs, &createModule<BlobSplitCore>};

}  // namespace oc::modules
