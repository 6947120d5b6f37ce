// TopHat: keeps the object pixels that an opening would remove.
#include <algorithm>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/morphology/chamfer.h"
#include "vars/value_text.h"

namespace oc::modules {

// Module that hands the image, both work buffers and its own label table to
// morphology::hatTransform in top-hat mode; process always returns 1.
class TopHatCore final : public virtual ModuleCore {
public:
    TopHatCore() { declareText("count", count_, "1"); }

    int process(unsigned char* image, void* wide, unsigned char* spare, int width, int height, int) override {
        // The count text is resolved on every run and clamped to 1 ... 255, so 0 or a negative
        // count still opens by one pixel and 300 opens by 255.
        morphology::hatTransform(morphology::Hat::kTop, image, wide, spare, width, height, std::clamp(resolveInteger(count_.c_str()), 1, 255), labels_);
        return 1;
    }

private:
    std::string count_;
    // Kept between runs for hatTransform to reuse.
    blob::LabelTable labels_;
};

namespace {
constexpr const char* kInputs =
    "count,int,,Count,Options,The size of the opening in pixels\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition TopHatCoreDefinition = {
    "TopHatCore", "Morphology",
    "Shows the thin parts of objects that an opening removes.",
    "TopHat.php", kInputs, kOutputs, &createModule<TopHatCore>};

}  // namespace oc::modules
