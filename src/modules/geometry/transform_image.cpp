// Transform_Image: mirrors, flips or rotates the image by a multiple of 90 degrees.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class TransformImageCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "operation,list,0:None;1:Mirror;2:Flip;3:Rotate 90;4:Rotate 180;5:Rotate 270;6:Transpose,Operation,Options,The transform applied\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition TransformImageCoreDefinition = {
    "TransformImageCore", "Transforms",
    "Mirrors, flips or rotates the image by a multiple of 90 degrees.",
    "Transform_Image.php", kInputs, kOutputs, &createModule<TransformImageCore>};

}  // namespace oc::modules
