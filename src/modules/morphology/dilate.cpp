// Dilate: grows the objects of the image in their own colors.
#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/morphology/chamfer.h"
#include "vars/value_text.h"

namespace oc::modules {

// Grows the objects with a single morphology::dilate call built from five declared parameters.
// Each declare call binds a name from kInputs to a member, and process reads those members again
// on every call. The count is kept as text and turned into an integer by resolveInteger each time.
class DilateCore final : public virtual ModuleCore {
public:
    DilateCore() {
        // The default "1" grows objects by one step. The name must match the "count" row of
        // kInputs for the setting to reach this member.
        declareText("count", count_, "1");
        declareInt("direction", direction_, morphology::kAllDirections);
        declareInt("kernal_shape", shape_, morphology::kDiscShape);
        declareBool("dilate_borders", borders_, false);
        declareBool("avoid_connection", avoidConnection_, false);
    }

    // Only image and wide go on to dilate; the spare buffer is ignored.
    int process(unsigned char* image, void* wide, unsigned char*, int width, int height, int) override {
        morphology::dilate(image, wide, width, height,
                           {.count = resolveInteger(count_.c_str()), .shape = shape_, .direction = direction_,
                            .borders = borders_, .avoidConnection = avoidConnection_},
                           labels_);
        return 1;
    }

private:
    std::string count_;
    int direction_ = 0, shape_ = 0;
    bool borders_ = false, avoidConnection_ = false;
    // As a member, the label table outlives each call and is handed to every dilate call.
    blob::LabelTable labels_;
};

namespace {
// Each row gives the name, type, range or choices, label, group and help text. The names must
// equal the strings passed to the declare calls, including "kernal_shape".
constexpr const char* kInputs =
    "count,int,,Count,Options,How many pixels are added around the borders\n"
    "direction,list,0:All;1:Horizontal;2:Vertical,Direction,Options,Whether objects change in all directions or only horizontally or vertically\n"
    "kernal_shape,list,0:1 - 1 Square;1:1 - 2;2:3 - 4;3:5 - 7;4:5 - 7 - 11 Disc,Kernel Shape,Options,The distance measure that decides the shape objects grow or shrink in\n"
    "dilate_borders,bool,0:Keep borders;1:Dilate borders,Dilate Borders,Options,Treat the image edge as free of objects while growing\n"
    "avoid_connection,bool,0:Allow;1:Avoid,Avoid Connection,Options,Keep a black line between objects that grow into each other\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition DilateCoreDefinition = {
    "DilateCore", "Morphology",
    "Grows objects by adding pixels of their own color around their borders.",
    "Dilate.php", kInputs, kOutputs, &createModule<DilateCore>};

}  // namespace oc::modules
