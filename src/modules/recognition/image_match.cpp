// Image_Match: finds where a template image appears in the current image and how well it matches.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// The class is named ImageMatchingCore, and the definition and the Image_Matching.php help page
// use that name rather than the file's.
class ImageMatchingCore final : public virtual ModuleCore {};

namespace {
// Going by its description, template_image is used only when template_file is empty. min_score is
// in percent from 0 to 100, and max_matches caps the count between 1 and 100.
constexpr const char* kInputs =
    "template_file,text,,Template File,Template,The image file of the template\n"
    "template_image,text,,Template Image,Template,The stored image used as template when no file is given\n"
    "method,list,0:Sum Of Differences;1:Normalized Correlation;2:Edge Match,Method,Options,How the match score is measured\n"
    "min_score,int,0;100,Minimum Score,Options,The lowest score in percent that counts as a match\n"
    "max_matches,int,1;100,Maximum Matches,Options,The largest number of matches reported\n"
    "search_rotation,bool,0:No;1:Yes,Search Rotation,Options,Whether rotated copies of the template are searched\n"
    "display,bool,0:Off;1:On,Display,Display,Whether boxes are drawn around the matches\n";
// The arrays are per match: match k has score k, angle k, and the x y pair at entries 2k and 2k +
// 1 of MATCH_COORDINATES.
constexpr const char* kOutputs =
    "MATCH_COUNT,int,,Match Count,Results,The number of matches found\n"
    "MATCH_SCORES,float_array,,Scores,Results,The score of each match in percent\n"
    "MATCH_ANGLES,float_array,,Angles,Results,The rotation of each match in degrees\n"
    "MATCH_COORDINATES,int_array,,Coordinates,Coordinates,The center of each match as x and y pairs\n";
}  // namespace

extern const ModuleDefinition ImageMatchingCoreDefinition = {
    "ImageMatchingCore", "Matching",
    "Finds where a template image appears in the current image and how well it matches.",
    "Image_Matching.php", kInputs, kOutputs, &createModule<ImageMatchingCore>};

}  // namespace oc::modules
