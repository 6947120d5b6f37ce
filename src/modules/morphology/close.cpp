// Close: dilates and then erodes the objects, closing small gaps and holes.
// The border flag is listed under "close_borders", the name the module reads, so that setting
// the listed parameter takes effect.
#include <algorithm>
#include <cstring>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/morphology/chamfer.h"
#include "vars/value_text.h"

namespace oc::modules {

class CloseMorphCore final : public virtual ModuleCore {
public:
    CloseMorphCore() {
        declareText("dilate_count", dilateCount_, "1");
        declareText("erode_count", erodeCount_, "1");
        declareInt("direction", direction_, morphology::kAllDirections);
        declareInt("kernal_shape", shape_, morphology::kDiscShape);
        declareBool("restrict_dilation", restrictDilation_, false);
        declareBool("symmetrical", symmetrical_, true);
        declareBool("close_borders", borders_, false);
    }

    // With restrict_dilation the erosion spares every pixel that was object before the dilation, for
    // all counts: only pixels the dilation added can be removed again.
    int process(unsigned char* image, void* wide, unsigned char* spare, int width, int height, int) override {
        const int dilateCount = std::clamp(resolveInteger(dilateCount_.c_str()), 1, 255);
        const int erodeCount = symmetrical_ ? dilateCount : std::clamp(resolveInteger(erodeCount_.c_str()), 1, 255);
        if (restrictDilation_) std::memcpy(spare, image, static_cast<std::size_t>(width) * height * 3);
        morphology::MorphologyStep step{.count = dilateCount, .shape = shape_, .direction = direction_, .borders = borders_};
        morphology::dilate(image, wide, width, height, step, labels_);
        step.count = erodeCount;
        step.restriction = restrictDilation_ ? spare : nullptr;
        morphology::erode(image, wide, width, height, step);
        return 1;
    }

private:
    std::string dilateCount_, erodeCount_;
    int direction_ = 0, shape_ = 0;
    bool restrictDilation_ = false, symmetrical_ = true, borders_ = false;
    blob::LabelTable labels_;
};

namespace {
constexpr const char* kInputs =
    "dilate_count,int,0;1000,Dilate Count,Options,How many pixels are added around the borders first\n"
    "erode_count,int,0;1000,Erode Count,Options,How many pixels are removed again, unless symmetrical\n"
    "direction,list,0:All;1:Horizontal;2:Vertical,Direction,Options,Whether objects change in all directions or only horizontally or vertically\n"
    "kernal_shape,list,0:1 - 1 Square;1:1 - 2;2:3 - 4;3:5 - 7;4:5 - 7 - 11 Disc,Kernel Shape,Options,The distance measure that decides the shape objects grow or shrink in\n"
    "restrict_dilation,bool,0:no;1:restrict,Restrict Dilation,Options,Restrict dilation to existing size\n"
    "symmetrical,bool,0:Separate counts;1:Symmetrical,Symmetrical,Options,Erode by the dilate count\n"
    "close_borders,bool,0:Keep borders;1:Erode borders,Close Borders,Options,Treat the image edge as background so that objects touching it are eroded from it\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition CloseMorphCoreDefinition = {
    "CloseMorphCore", "Morphology",
    "Closes small gaps and holes in objects by dilating and then eroding.",
    "Close.php", kInputs, kOutputs, &createModule<CloseMorphCore>};

}  // namespace oc::modules
