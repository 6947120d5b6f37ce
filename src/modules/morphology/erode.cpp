// Erode: shrinks the objects of the image by removing their border pixels.
#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/morphology/chamfer.h"
#include "vars/value_text.h"

namespace oc::modules {

// Shrinks the objects with a single morphology::erode call built from four declared parameters.
// The class holds no state besides those parameters: no label table, and no restriction buffer
// like the close module's. The count is kept as text and resolved to an integer on every call.
class ErodeCore final : public virtual ModuleCore {
public:
    ErodeCore() {
        declareText("count", count_, "1");
        declareInt("direction", direction_, morphology::kAllDirections);
        declareInt("kernal_shape", shape_, morphology::kDiscShape);
        declareBool("erode_borders", borders_, false);
    }

    // The wide buffer goes to erode unchanged, and spare is ignored.
    int process(unsigned char* image, void* wide, unsigned char*, int width, int height, int) override {
        // The restriction and avoidConnection fields are not named here, so they keep the step's
        // default values.
        morphology::erode(image, wide, width, height,
                          {.count = resolveInteger(count_.c_str()), .shape = shape_, .direction = direction_, .borders = borders_});
        return 1;
    }

private:
    std::string count_;
    int direction_ = 0, shape_ = 0;
    bool borders_ = false;
};

namespace {
// The 0;100 range appears only in this listing. process passes the resolved count on without
// clamping it.
constexpr const char* kInputs =
    "count,int,0;100,Count,Options,How many pixels are removed from the borders\n"
    "direction,list,0:All;1:Horizontal;2:Vertical,Direction,Options,Whether objects change in all directions or only horizontally or vertically\n"
    "kernal_shape,list,0:1 - 1 Square;1:1 - 2;2:3 - 4;3:5 - 7;4:5 - 7 - 11 Disc,Kernel Shape,Options,The distance measure that decides the shape objects grow or shrink in\n"
    "erode_borders,bool,0:Keep borders;1:Erode borders,Erode Borders,Options,Treat the image edge as background so that objects touching it are eroded from it\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ErodeCoreDefinition = {
    "ErodeCore", "Morphology",
    "Shrinks objects by removing pixels from their borders.",
    "Erode.php", kInputs, kOutputs, &createModule<ErodeCore>};

}  // namespace oc::modules
