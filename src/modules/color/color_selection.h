// What the colour selectors (RGB_Filter, Color_Filter) share: their seven result types and the
// drawing of the mask-like ones through the thresholds' presentation.
#pragma once
#include <cstddef>

namespace oc::color {

// The values of the selectors' "result_type" settings. Scale shows how strongly each pixel was
// selected, Mask shows the selected colours at full strength; the other five present the selection
// as the thresholds do (plus a grey view of the scale).
enum SelectionResult : int {
    kScale = 0,
    kColorMask = 1,
    kWhiteMask = 2,
    kGrayscale = 3,
    kBlackMask = 4,
    kForeMasked = 5,
    kBackMasked = 6,
};

constexpr bool isSelectionResult(int type) { return type >= kScale && type <= kBackMasked; }

// Whether a result type is one of the thresholds' four mask presentations.
constexpr bool isMaskPresentation(int type) {
    return type == kWhiteMask || type == kBlackMask || type == kForeMasked || type == kBackMasked;
}

// Draws one of the four mask presentations into `image` (bytes = width x height x 3): a pixel is
// selected when `mask` holds a value of at least 1 at the first position of its triple (the mask
// may be `image` itself); Fore Masked and Back Masked take the input colours from `input`.
void drawSelectionMask(int type, unsigned char* image, const unsigned char* mask, const unsigned char* input,
                       std::size_t bytes);

}  // namespace oc::color
