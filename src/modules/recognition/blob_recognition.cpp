// Blob_Recognition: recognizes blobs by comparing their shapes with trained examples.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Adds no members to ModuleCore.
class BlobRecognitionCore final : public virtual ModuleCore {};

namespace {
// train switches the module between two jobs. With 1, the current blobs are added to model_file
// under train_name. With 0, they are matched against it, with min_confidence as the cutoff in
// percent.
constexpr const char* kInputs =
    "model_file,text,,Model File,Model,The file that holds the trained blob shapes\n"
    "train,bool,0:Recognize;1:Train,Mode,Model,Whether the current blobs are added to the model or recognized\n"
    "train_name,text,,Train Name,Model,The name given to blobs added during training\n"
    "min_confidence,int,0;100,Minimum Confidence,Options,The lowest match score in percent that counts as recognized\n"
    "rotation_invariant,bool,0:No;1:Yes,Rotation Invariant,Options,Whether shapes match regardless of their orientation\n"
    "display_names,bool,0:Off;1:On,Display Names,Display,Whether the recognized names are written next to each blob\n";
// Confidence here is in percent from 0 to 100, unlike the 0-to-1 scale Sample_Color uses.
// RECOGNIZED_COORDINATES holds one x y pair per blob, so three recognized blobs give six entries.
constexpr const char* kOutputs =
    "RECOGNIZED_COUNT,int,,Recognized Count,Results,The number of blobs that matched a trained shape\n"
    "RECOGNIZED_NAMES,string_array,,Recognized Names,Results,The name of the trained shape matched by each blob\n"
    "RECOGNIZED_CONFIDENCE,float_array,,Confidence,Results,The match score of each recognized blob in percent\n"
    "RECOGNIZED_COORDINATES,int_array,,Coordinates,Coordinates,The center of each recognized blob as x and y pairs\n";
}  // namespace

// Shares the Matching category with the other recognition modules.
extern const ModuleDefinition BlobRecognitionCoreDefinition = {
    "BlobRecognitionCore", "Matching",
    "Recognizes blobs by comparing their shapes with trained examples.",
    "Blob_Recognition.php", kInputs, kOutputs, &createModule<BlobRecognitionCore>};

}  // namespace oc::modules
