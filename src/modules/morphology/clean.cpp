// Clean: removes objects smaller than a given size.
// The object regions (four- or eight-connected) with fewer pixels than "blob_size" (clamped to
// 0 ... 100000000; 0 takes every region) are blackened; regions touching the image border only
// with "check_border". The default 1 removes nothing.
#include <string>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/morphology/small_regions.h"
#include "vars/value_text.h"

namespace oc::modules {

namespace {
constexpr IntRange kBlobSizeRange{0, 100000000};
}  // namespace

class CleanCore final : public virtual ModuleCore {
public:
    CleanCore() {
        declareText("blob_size", blobSize_, "1");
        declareBool("check_border", checkBorder_, false);
        declareBool("four_pixel_connectivity", fourConnected_, false);
    }

    void release() override { regions_ = {}; }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        const morphology::SmallRegionRule rule{morphology::RegionPixels::kObjects,
                                               kBlobSizeRange.clamp(resolveInteger(blobSize_.c_str())), checkBorder_,
                                               fourConnected_};
        regions_.removeSmallRegions(image, width, height, rule, morphology::RegionFill::kBlack);
        return 1;
    }

private:
    std::string blobSize_;
    bool checkBorder_ = false;
    bool fourConnected_ = false;
    morphology::SmallRegions regions_;
};

namespace {
constexpr const char* kInputs =
    "blob_size,int,,Blob Size,Options,Objects with fewer pixels than this are removed, 0 removes all\n"
    "check_border,bool,0:Keep border objects;1:Check border,Check Border,Options,Also remove small objects that touch the image border\n"
    "four_pixel_connectivity,bool,0:eightway;1:fourway,Connectivity,Options,Whether pixels connect only through their four sides or also through their corners\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition CleanCoreDefinition = {
    "CleanCore", "Morphology",
    "Removes small objects from the image.",
    "Clean.php", kInputs, kOutputs, &createModule<CleanCore>};

}  // namespace oc::modules
