// Blob_Label: paints every blob in its own color and counts them.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class BlobLabelCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs = "";
constexpr const char* kOutputs =
    "BLOB_COUNT,int,,Blob Count,Results,The number of blobs labeled by the module\n";
}  // namespace

extern const ModuleDefinition BlobLabelCoreDefinition = {
    "BlobLabelCore", "Blobs",
    "Identifies each detected blob by coloring them with different colors",
    "Blob_Label.php", kInputs, kOutputs, &createModule<BlobLabelCore>};

}  // namespace oc::modules
