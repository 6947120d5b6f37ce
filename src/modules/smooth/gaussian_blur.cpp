// Gaussian_Blur: blurs the image with Gaussian weights.
#include <string>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/smooth/gaussian_kernel.h"
#include "vars/value_text.h"

namespace oc::modules {

class GaussianCore final : public virtual ModuleCore {
public:
    GaussianCore() {
        declareText("filter_size", filterSize_, "7");
        declareText("theta", theta_, "1.5");
    }

    int process(unsigned char* image, void*, unsigned char* spare, int width, int height, int) override {
        kernel_.prepare(windowSize(), resolveFloat(theta_.c_str()));
        smooth::separableBlur(image, spare, width, height, kernel_.weights(), kernel_.taps());
        return 1;
    }

private:
    static constexpr int kSmallestSize = 3;
    static constexpr int kLargestSize = 100;

    // The filter size when it lies in 3..100; otherwise the last size that did (7 at first).
    int windowSize() {
        const int size = resolveInteger(filterSize_.c_str());
        if (size >= kSmallestSize && size <= kLargestSize) lastValidSize_ = size;
        return lastValidSize_;
    }

    std::string filterSize_, theta_;
    int lastValidSize_ = 7;  // the default size until a valid one is read
    smooth::GaussianKernel kernel_;
};

namespace {
constexpr const char* kInputs =
    "filter_size,int,0;255,Filter Size,Options,The number of weights across the window (3 to 100; an even size takes one more)\n"
    "theta,float,0.0;10.0,Theta,Options,The spread of the Gaussian weights\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition GaussianCoreDefinition = {
    "GaussianCore", "Filters",
    "Blurs the image with a window of Gaussian weights.",
    "Gaussian_Blur.php", kInputs, kOutputs, &createModule<GaussianCore>};

}  // namespace oc::modules
