// Focus: measures how sharp the image is, to help bring the camera into focus.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class FocusCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "method,list,0:Gradient;1:Laplacian;2:Variance,Method,Options,How sharpness is measured\n"
    "display,bool,0:Off;1:On,Display,Display,Whether the focus value is written into the image\n";
constexpr const char* kOutputs =
    "FOCUS,float,,Focus,Results,The sharpness of the image; larger values are sharper\n"
    "FOCUS_BEST,float,,Best Focus,Results,The largest sharpness seen since the module started\n";
}  // namespace

extern const ModuleDefinition FocusCoreDefinition = {
    "FocusCore", "Other",
    "Measures how sharp the image is, to help bring the camera into focus.",
    "Focus.php", kInputs, kOutputs, &createModule<FocusCore>};

}  // namespace oc::modules
