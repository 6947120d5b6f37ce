// Blob_Separate: draws black outlines that separate touching blobs.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// The body is empty, so all behaviour comes from ModuleCore.
class BlobSeparateCore final : public virtual ModuleCore {};

namespace {
// The options field 1;20 holds two bounds for the width rather than value:label pairs.
constexpr const char* kInputs =
    "outline_width,int,1;20,Outline Width,Options,The thickness in pixels of the black line drawn between blobs\n";
// No result variables are declared.
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition BlobSeparateCoreDefinition = {
    "BlobSeparateCore", "Blobs",
    "Separates individual blobs using a black outline.",
    "Blob_Separate.php", kInputs, kOutputs, &createModule<BlobSeparateCore>};

}  // namespace oc::modules
