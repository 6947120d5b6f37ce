// Blob_Colorize: fills every blob with a color taken from another image.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class BlobColorizeCore final : public virtual ModuleCore {};

namespace {
// source_image is free text naming a stored image, and color_mode 0, 1 or 2 picks the mean, most
// common or center color of the blob's area in that image.
constexpr const char* kInputs =
    "source_image,text,,Source Image,Options,The name of the stored image whose pixels give each blob its color\n"
    "color_mode,list,0:Mean Color;1:Most Common Color;2:Center Color,Color Mode,Options,Which color of the blob's area in the source image fills the blob\n";
// This single int output reports how many blobs were labeled and colored.
constexpr const char* kOutputs =
    "BLOB_COLORIZE_LABELS,int,,Blob Colorize Labels,Results,The number of blobs labeled and colored by the module\n";
}  // namespace

// The extern keyword gives this const definition external linkage so other files can refer to it.
extern const ModuleDefinition BlobColorizeCoreDefinition = {
    "BlobColorizeCore", "Blobs",
    "Replaces a blob with a color determined from another source image",
    "Blob_Colorize.php", kInputs, kOutputs, &createModule<BlobColorizeCore>};

}  // namespace oc::modules
