// Stereo: computes a depth map from the images of a left and a right camera.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds no members or overrides to ModuleCore.
class StereoCore final : public virtual ModuleCore {};

namespace {
// The right_image setting is text naming a stored image, while the current image serves as the
// left one; uniqueness is a percent from 0 to 100.
constexpr const char* kInputs =
    "right_image,text,,Right Image,Images,The stored image of the right camera; the current image is the left one\n"
    "max_disparity,int,1;512,Maximum Disparity,Options,The largest horizontal offset in pixels that is searched\n"
    "block_size,int,3;51,Block Size,Options,The size of the blocks compared between the images\n"
    "uniqueness,int,0;100,Uniqueness,Options,How much better in percent the best match must be than the second best\n"
    "result_type,list,0:Disparity;1:Colored Depth;2:Anaglyph,Result Type,Results,How the result is shown\n";
// An empty table, so no result variables are listed.
constexpr const char* kOutputs = "";
}  // namespace

// Files the core in the Transforms group; createModule<StereoCore> is the factory.
extern const ModuleDefinition StereoCoreDefinition = {
    "StereoCore", "Transforms",
    "Computes a depth map from the images of a left and a right camera.",
    "Stereo.php", kInputs, kOutputs, &createModule<StereoCore>};

}  // namespace oc::modules
