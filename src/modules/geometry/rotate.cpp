// Rotate: turns, mirrors or flips the image, or rotates it by any angle.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class RotateCore final : public virtual ModuleCore {};

namespace {
// The list values are the values the module stores (90, 180, 270, -180, -90, 0), so the default
// 90 reads back as a listed choice and no conversion is needed. For sizing, 0 lets the size follow
// the rotation and 1 keeps the current size.
constexpr const char* kInputs =
    "mode,list,90:Rotate 90;180:Rotate 180;270:Rotate 270;-180:Horizontal Mirror;-90:Vertical Flip;0:Custom,Mode,Options,The turn, mirror or flip to apply, or Custom for the angle below\n"
    "custom_degree,float,,Custom Degree,Options,The angle in degrees used by the Custom mode\n"
    "sizing,list,0:Expand Image Size;1:Keep Current Size,Sizing,Options,Let the image size follow the rotation or keep the current size\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition RotateCoreDefinition = {
    "RotateCore", "Transforms",
    "Rotates the image by quarter turns or any angle, or mirrors or flips it.",
    "Rotate.php", kInputs, kOutputs, &createModule<RotateCore>};

}  // namespace oc::modules
