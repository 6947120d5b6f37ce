// Blob_Replace: replaces every blob by a simple shape of the same extent.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class BlobReplaceCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "shape,list,0:Bounding Box;1:Circle;2:Ellipse;3:Center Point,Shape,Options,The shape that replaces each blob\n"
    "fill_shape,bool,0:no;1:yes,Fill Shape,Options,Fill the shape instead of drawing its outline\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition BlobReplaceCoreDefinition = {
    "BlobReplaceCore", "Blobs",
    "Replaces each blob with a specific equivalent shape.",
    "Replace_Blob.php", kInputs, kOutputs, &createModule<BlobReplaceCore>};

}  // namespace oc::modules
