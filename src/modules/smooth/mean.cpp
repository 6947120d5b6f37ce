// Mean: replaces each pixel by the mean of the box around it.
// The box is cut at the image edges (only the pixels inside count) and placed as box_filters.h
// says; its side is lowered below the image's width and height.
#include <cstring>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/smooth/box_statistic_modules.h"

namespace oc::modules {

class MeanCore final : public virtual ModuleCore {
public:
    MeanCore() { declareText("filter_size", filterSize_, "3"); }

    int process(unsigned char* image, void*, unsigned char* spare, int width, int height, int) override {
        if (width < 2 || height < 2) return 1;
        int n = smooth::windowSide(filterSize_);
        if (n >= width - 1) n = width - 1;
        if (n >= height - 1) n = height - 1;
        // The means go into the image while later windows still read the rows above: they read a copy.
        std::memcpy(spare, image, static_cast<std::size_t>(width) * height * 3);
        means_.apply(spare, image, width, height, n);
        return 1;
    }

private:
    std::string filterSize_;
    smooth::BoxMeanFilter means_;
};

namespace {
constexpr const char* kInputs =
    "filter_size,int,0;10000,Filter Size,Options,The width and height of the box around each pixel (2 to 100)\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition MeanCoreDefinition = {
    "MeanCore", "Filters",
    "Replaces each pixel by the mean of its neighborhood.",
    "Mean.php", kInputs, kOutputs, &createModule<MeanCore>};

}  // namespace oc::modules
