// Face_Detection: detects frontal faces and reports a box around each one.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class FaceDetectionCore final : public virtual ModuleCore {};

namespace {
// scale_step is the factor between successive search sizes, so from a min_size of 24 a step of
// 1.25 gives 24, 30 and 37.5 pixels, then larger. min_size and max_size each take 8 to 2000 on
// their own.
constexpr const char* kInputs =
    "min_size,int,8;2000,Minimum Size,Options,The smallest face width in pixels that is searched for\n"
    "max_size,int,8;2000,Maximum Size,Options,The largest face width in pixels that is searched for\n"
    "scale_step,float,1.05;2.0,Scale Step,Options,The factor between successive search sizes\n"
    "min_neighbors,int,0;20,Minimum Neighbors,Options,The number of overlapping detections needed to accept a face\n"
    "display,bool,0:Off;1:On,Display,Display,Whether boxes are drawn around the detected faces\n"
    "color,text,,Color,Display,The color of the boxes\n";
// FACES holds four integers per face (x, y, width, height), so a FACE_COUNT of 3 gives 12 entries.
constexpr const char* kOutputs =
    "FACE_COUNT,int,,Face Count,Results,The number of faces detected\n"
    "FACES,int_array,,Faces,Coordinates,The x, y, width and height of each face\n";
}  // namespace

// Registers FaceDetectionCore in the Matching category.
extern const ModuleDefinition FaceDetectionCoreDefinition = {
    "FaceDetectionCore", "Matching",
    "Detects frontal faces and reports a box around each one.",
    "Face_Detection.php", kInputs, kOutputs, &createModule<FaceDetectionCore>};

}  // namespace oc::modules
