// Open: erodes and then dilates the objects, removing small parts and thin connections.
#include <algorithm>
#include <cstring>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/morphology/chamfer.h"
#include "vars/value_text.h"

namespace oc::modules {

// Erosion followed by dilation, both run with the same shape, direction and border settings.
class OpenMorphCore final : public virtual ModuleCore {
public:
    OpenMorphCore() {
        // The counts are held as text and turned into integers by resolveInteger on each call of
        // process.
        declareText("erode_count", erodeCount_, "1");
        declareText("dilate_count", dilateCount_, "1");
        declareInt("direction", direction_, morphology::kAllDirections);
        declareInt("kernal_shape", shape_, morphology::kDiscShape);
        declareBool("restrict_dilation", restrictDilation_, false);
        declareBool("symmetrical", symmetrical_, true);
        declareBool("open_borders", borders_, false);
    }

    // With restrict_dilation the dilation gives back only pixels that were object before the erosion.
    int process(unsigned char* image, void* wide, unsigned char* spare, int width, int height, int) override {
        // Clamped to 1 ... 255: an input of 0 becomes 1 and 1000 becomes 255, although the
        // parameter list allows 0 ... 1000.
        const int erodeCount = std::clamp(resolveInteger(erodeCount_.c_str()), 1, 255);
        // With symmetrical the dilate_count text is ignored, so the dilation gives back exactly
        // the erosion depth.
        const int dilateCount = symmetrical_ ? erodeCount : std::clamp(resolveInteger(dilateCount_.c_str()), 1, 255);
        // The copy has to be taken before erode changes the image, since it is the pre-erosion
        // shape that limits the dilation.
        if (restrictDilation_) std::memcpy(spare, image, static_cast<std::size_t>(width) * height * 3);
        morphology::MorphologyStep step{.count = erodeCount, .shape = shape_, .direction = direction_, .borders = borders_};
        morphology::erode(image, wide, width, height, step);
        // The same step is reused, so only the count and the restriction differ between the two
        // operations.
        step.count = dilateCount;
        step.restriction = restrictDilation_ ? spare : nullptr;
        // labels_ is a member, so the table passed to dilate outlives a single call of process.
        morphology::dilate(image, wide, width, height, step, labels_);
        return 1;
    }

private:
    std::string erodeCount_, dilateCount_;
    int direction_ = 0, shape_ = 0;
    bool restrictDilation_ = false, symmetrical_ = true, borders_ = false;
    blob::LabelTable labels_;
};

namespace {
// One line per declared parameter: name, type, range or list of choices, label, group and help
// text.
constexpr const char* kInputs =
    "erode_count,int,0;1000,Erode Count,Options,How many pixels are removed from the borders first\n"
    "dilate_count,int,0;1000,Dilate Count,Options,How many pixels are added back, unless symmetrical\n"
    "direction,list,0:All;1:Horizontal;2:Vertical,Direction,Options,Whether objects change in all directions or only horizontally or vertically\n"
    "kernal_shape,list,0:1 - 1 Square;1:1 - 2;2:3 - 4;3:5 - 7;4:5 - 7 - 11 Disc,Kernel Shape,Options,The distance measure that decides the shape objects grow or shrink in\n"
    "restrict_dilation,bool,0:no;1:restrict,Restrict Dilation,Options,Restrict dilation to existing size\n"
    "symmetrical,bool,0:Separate counts;1:Symmetrical,Symmetrical,Options,Dilate by the erode count\n"
    "open_borders,bool,0:Keep borders;1:Erode borders,Open Borders,Options,Treat the image edge as background so that objects touching it are eroded from it\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition OpenMorphCoreDefinition = {
    "OpenMorphCore", "Morphology",
    "Removes small parts and thin connections of objects by eroding and then dilating.",
    "Open.php", kInputs, kOutputs, &createModule<OpenMorphCore>};

}  // namespace oc::modules
