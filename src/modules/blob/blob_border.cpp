// Blob_Border: outlines every blob in black.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class BlobBorderCore final : public virtual ModuleCore {};

namespace {
// This is the only input, and its choices field bounds the outline to between 1 and 20 pixels.
constexpr const char* kInputs =
    "border_width,int,1;20,Border Width,Options,The thickness in pixels of the black outline drawn inside each blob\n";
// This string is empty, so the module declares no output variables.
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition BlobBorderCoreDefinition = {
    "BlobBorderCore", "Blobs",
    "Borders individual blobs using a black outline.",
    "Blob_Border.php", kInputs, kOutputs, &createModule<BlobBorderCore>};

}  // namespace oc::modules
