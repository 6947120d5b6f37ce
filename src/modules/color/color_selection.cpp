/*
 * Translates the selectors' four mask result types into the thresholds' own values, with any other
 * value becoming White Mask. It then hands the image, mask and input to the thresholds'
 * applyResultType.
 */
#include "modules/color/color_selection.h"

#include "modules/threshold/thresholding.h"

namespace oc::color {

namespace {

threshold::ResultType thresholdTypeOf(int type) {
    switch (type) {
        case kBlackMask: return threshold::kBlackMask;
        case kForeMasked: return threshold::kForeMasked;
        case kBackMasked: return threshold::kBackMasked;
        default: return threshold::kWhiteMask;
    }
}

}  // namespace

void drawSelectionMask(int type, unsigned char* image, const unsigned char* mask, const unsigned char* input,
                       std::size_t bytes) {
    threshold::applyResultType(thresholdTypeOf(type), 1, image, mask, input, bytes, 0, 255);
}

}  // namespace oc::color
