// Object_Recognition: recognizes trained objects from their features regardless of position, scale and rotation.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Carries no state beyond ModuleCore.
class ObjectRecognitionCore final : public virtual ModuleCore {};

namespace {
// With train set to 1, the current image is learned into model_file under object_name. With 0, up
// to max_objects objects are reported, and matches scoring below min_confidence percent do not
// count as recognized.
constexpr const char* kInputs =
    "model_file,text,,Model File,Model,The file that holds the trained objects\n"
    "train,bool,0:Recognize;1:Train,Mode,Model,Whether the current image is learned as an object or searched for objects\n"
    "object_name,text,,Object Name,Model,The name given to the object learned during training\n"
    "min_confidence,int,0;100,Minimum Confidence,Options,The lowest match score in percent that counts as recognized\n"
    "max_objects,int,1;100,Maximum Objects,Options,The largest number of objects reported\n"
    "display,bool,0:Off;1:On,Display,Display,Whether the results are drawn into the image\n";
// OBJECT_COORDINATES holds four corners per object, eight integers each, so two recognized objects
// give 16 entries.
constexpr const char* kOutputs =
    "OBJECT_COUNT,int,,Object Count,Results,The number of objects recognized\n"
    "OBJECT_NAMES,string_array,,Object Names,Results,The name of each recognized object\n"
    "OBJECT_CONFIDENCE,float_array,,Confidence,Results,The match score of each recognized object in percent\n"
    "OBJECT_COORDINATES,int_array,,Coordinates,Coordinates,The four corners of each recognized object as x and y pairs\n";
}  // namespace

// Registers ObjectRecognitionCore in the Matching category, built through createModule.
extern const ModuleDefinition ObjectRecognitionCoreDefinition = {
    "ObjectRecognitionCore", "Matching",
    "Recognizes trained objects from their features regardless of position, scale and rotation.",
    "Object_Recognition.php", kInputs, kOutputs, &createModule<ObjectRecognitionCore>};

}  // namespace oc::modules
