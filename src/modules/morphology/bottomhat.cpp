// BottomHat: keeps the background pixels that a closing would fill.
#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/morphology/chamfer.h"
#include "vars/value_text.h"

namespace oc::modules {

class BottomHatCore final : public virtual ModuleCore {
public:
    BottomHatCore() { declareText("count", count_, "1"); }

    int process(unsigned char* image, void* wide, unsigned char* spare, int width, int height, int) override {
        // The count is not clamped: negative counts act as 0, huge ones reach the whole image.
        morphology::hatTransform(morphology::Hat::kBottom, image, wide, spare, width, height, resolveInteger(count_.c_str()), labels_);
        return 1;
    }

private:
    std::string count_;
    blob::LabelTable labels_;
};

namespace {
constexpr const char* kInputs =
    "count,int,,Count,Options,The size of the closing in pixels\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition BottomHatCoreDefinition = {
    "BottomHatCore", "Morphology",
    "Shows the small gaps and holes that a closing fills.",
    "BottomHat.php", kInputs, kOutputs, &createModule<BottomHatCore>};

}  // namespace oc::modules
