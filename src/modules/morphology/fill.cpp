// Fill: fills holes in objects up to a given size.
// The background regions (holes; four- or eight-connected) with fewer pixels than "size" (clamped
// to 0 ... 1000000; the default 0 takes every hole) become white, or with
// "fill_with_average_color" the average colour of their shoreline (small_regions.h says which
// pixels). Background regions touching the image border are filled only with "check_border".
#include <string>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/morphology/small_regions.h"
#include "vars/value_text.h"

namespace oc::modules {

namespace {
constexpr IntRange kHoleSizeRange{0, 1000000};
}  // namespace

class FillCore final : public virtual ModuleCore {
public:
    FillCore() {
        declareText("size", size_, "0");
        declareBool("fill_with_average_color", averageColor_, false);
        declareBool("check_border", checkBorder_, false);
        declareBool("four_pixel_connectivity", fourConnected_, false);
    }

    void release() override { regions_ = {}; }

    int process(unsigned char* image, void*, unsigned char*, int width, int height, int) override {
        const morphology::SmallRegionRule rule{morphology::RegionPixels::kBackground,
                                               kHoleSizeRange.clamp(resolveInteger(size_.c_str())), checkBorder_,
                                               fourConnected_};
        regions_.removeSmallRegions(image, width, height, rule,
                                    averageColor_ ? morphology::RegionFill::kShorelineAverage
                                                  : morphology::RegionFill::kWhite);
        return 1;
    }

private:
    std::string size_;
    bool averageColor_ = false;
    bool checkBorder_ = false;
    bool fourConnected_ = false;
    morphology::SmallRegions regions_;
};

namespace {
constexpr const char* kInputs =
    "size,int,,Size,Options,Holes with fewer pixels than this are filled, 0 fills all\n"
    "fill_with_average_color,bool,0:White;1:Average color,Fill with Average Color,Options,Fill each hole with the average color around it instead of white\n"
    "check_border,bool,0:Keep border holes;1:Check border,Check Border,Options,Also fill background regions that touch the image border\n"
    "four_pixel_connectivity,bool,0:eightway;1:fourway,Connectivity,Options,Whether pixels connect only through their four sides or also through their corners\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition FillCoreDefinition = {
    "FillCore", "Morphology",
    "Fills the holes in objects.",
    "Fill.php", kInputs, kOutputs, &createModule<FillCore>};

}  // namespace oc::modules
