// Scale: resizes the image to a size in pixels or percent.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Empty class built by createModule<ScaleCore>.
class ScaleCore final : public virtual ModuleCore {};

namespace {
// scale_mode 0 reads pixel_width and pixel_height, and 1 reads the percent pair. A percent_width
// of 50 on a 640-wide image gives 320. With maintain_aspect set, one side is derived from the
// other, and scale_type 1 interpolates between source pixels.
constexpr const char* kInputs =
    "scale_mode,list,0:pixels;1:percent,Scale Mode,Options,Whether the new size is given in pixels or in percent\n"
    "pixel_width,int,1;10000,Pixel Width,Size,The new width in pixels\n"
    "pixel_height,int,1;10000,Pixel Height,Size,The new height in pixels\n"
    "percent_width,float,,Percent Width,Size,The new width in percent of the current width\n"
    "percent_height,float,,Percent Height,Size,The new height in percent of the current height\n"
    "maintain_aspect,bool,0:no;1:yes,Maintain Aspect,Options,Derive one side from the other so that the image keeps its proportions\n"
    "scale_type,list,0:pixel;1:bilinear,Scale Type,Options,Sample whole source pixels or interpolate between them\n";
// Declares no outputs.
constexpr const char* kOutputs = "";
}  // namespace

// extern gives the definition external linkage for use from other files.
extern const ModuleDefinition ScaleCoreDefinition = {
    "ScaleCore", "Transforms",
    "Resizes the image to a given size in pixels or in percent.",
    "Scale.php", kInputs, kOutputs, &createModule<ScaleCore>};

}  // namespace oc::modules
