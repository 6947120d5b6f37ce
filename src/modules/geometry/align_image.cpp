// Align_Image: translates and rotates the image so that it lines up with a stored reference image.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Has no members of its own; the behaviour comes from the ModuleCore base.
class AlignImageCore final : public virtual ModuleCore {};

namespace {
// reference is free text naming the stored image. max_shift (0 to 500 pixels) and max_rotation
// (0.0 to 180.0 degrees) bound the search, and with allow_rotation at 0 only translation is
// searched. For fill, 2 selects Edge Pixels.
constexpr const char* kInputs =
    "reference,text,,Reference Image,Options,The name of the stored image the current image is aligned to\n"
    "max_shift,int,0;500,Maximum Shift,Search,The largest translation in pixels that is searched\n"
    "max_rotation,float,0.0;180.0,Maximum Rotation,Search,The largest rotation in degrees that is searched\n"
    "allow_rotation,bool,0:Translation Only;1:Translation And Rotation,Motion,Search,Whether rotation is searched in addition to translation\n"
    "fill,list,0:Black;1:White;2:Edge Pixels,Fill,Options,How the area uncovered by the motion is filled\n";
// The offsets are floats, so fractions of a pixel can be reported. ALIGN_ANGLE is in degrees.
constexpr const char* kOutputs =
    "ALIGN_OFFSET_X,float,,Offset X,Results,The horizontal shift applied to the image in pixels\n"
    "ALIGN_OFFSET_Y,float,,Offset Y,Results,The vertical shift applied to the image in pixels\n"
    "ALIGN_ANGLE,float,,Angle,Results,The rotation applied to the image in degrees\n";
}  // namespace

// The ModuleDefinition members, in order, are the class name, the category, the description, the
// .php name, the two tables and the factory.
extern const ModuleDefinition AlignImageCoreDefinition = {
    "AlignImageCore", "Transforms",
    "Translates and rotates the image so that it lines up with a stored reference image.",
    "Align_Image.php", kInputs, kOutputs, &createModule<AlignImageCore>};

}  // namespace oc::modules
