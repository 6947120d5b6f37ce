// Skin: finds the pixels that have the color of human skin.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class SkinCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "sensitivity,int,0;100,Sensitivity,Options,How widely the skin color range is drawn in percent\n"
    "method,list,0:RGB Rules;1:YCbCr Range;2:HSV Range,Method,Options,The color model used to recognize skin\n"
    "result_type,list,0:White Mask;1:Fore Masked;2:Back Masked,Result Type,Results,How the skin pixels are shown\n";
constexpr const char* kOutputs =
    "SKIN_PERCENT,float,,Skin Percent,Results,The share of the image covered by skin in percent\n";
}  // namespace

extern const ModuleDefinition SkinCoreDefinition = {
    "SkinCore", "Colors",
    "Finds the pixels that have the color of human skin.",
    "Skin.php", kInputs, kOutputs, &createModule<SkinCore>};

}  // namespace oc::modules
