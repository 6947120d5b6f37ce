// What the thresholding modules share: the presentation of a mask as one of four result types,
// the linking of weak pixels to strong ones for hysteresis, and integral images for window sums.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/catalog_text.h"

namespace oc::threshold {

// Result types, the values of the "result_type" settings, and the names lists show for them.
enum ResultType : int { kWhiteMask = 0, kBlackMask = 1, kForeMasked = 2, kBackMasked = 3 };
inline constexpr std::array<const char*, 4> kResultTypeNames = {"White Mask", "Black Mask", "Fore Masked",
                                                                "Back Masked"};

constexpr std::string_view resultTypeCaption(int type) { return kResultTypeNames[type]; }

// "0:White Mask;1:Black Mask;2:Fore Masked;3:Back Masked"
inline constexpr auto kResultTypeOptions = indexedOptions<kWhiteMask, kBackMasked, resultTypeCaption>();
// The catalog line of the "result_type" setting every thresholding module has.
inline constexpr auto kResultTypeLine =
    catalogText("result_type,list,", kResultTypeOptions,
                ",Result Type,Results,How the results of the thresholding should be presented\n");

// Ranges that settings of the thresholding modules are clamped to and that their catalog lines state.
constexpr IntRange kLevelRange{0, 255};  // grey levels and channel values
constexpr IntRange kPercentRange{0, 100};

// Whether a result type shows the input colours, which must then be saved before the mask is drawn.
inline bool needsInputColors(int resultType) { return resultType == kForeMasked || resultType == kBackMasked; }

// Draws `dest` (bytes = width x height x 3) from a mask read at the first position of every pixel
// triple: t is first raised to `low` and then lowered to `high`; a pixel whose mask value is below
// t is background, else foreground. White Mask paints background black and foreground white,
// Black Mask the reverse; Fore Masked keeps the saved colour of the foreground and blackens the
// background, Back Masked the reverse. The mask may be `dest` itself and `saved` may equal `dest`.
// A result type outside 0 ... 3 counts as White Mask.
void applyResultType(int resultType, int t, unsigned char* dest, const unsigned char* mask,
                     const unsigned char* saved, std::size_t bytes, int low, int high);
void applyResultType(int resultType, int t, unsigned char* dest, const std::uint16_t* mask,
                     const unsigned char* saved, std::size_t bytes, int low, int high);

// The value a band compares: the sum of the three bytes, or the largest byte minus the smallest.
enum class BandValue { kIntensity, kSaturation };

inline int intensityOf(const unsigned char* p) { return p[0] + p[1] + p[2]; }
inline int saturationOf(const unsigned char* p) {
    return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
}

// One pass over `image` (bytes = width x height x 3): a pixel is foreground when its value lies in
// [low, high] (both inclusive; empty when low > high), and is drawn at once as the result type
// presents it, the input colours of Fore Masked and Back Masked read from `saved` (which may be
// `image` itself). The same as drawing a white mask and then calling applyResultType at 128.
void drawBand(int resultType, unsigned char* image, const unsigned char* saved, std::size_t bytes, int low, int high,
              BandValue value);

// How many pixels have each sum of their three bytes (0 ... 765).
using PixelSumCounts = std::array<std::uint32_t, 766>;
PixelSumCounts countPixelSums(const unsigned char* image, std::size_t bytes);

// A pixel's class for hysteresis: flag 0 (rejected), 1 (strong) or 2 (weak), and its label.
struct PixelClass {
    std::uint16_t flag;
    std::uint16_t label;
    std::uint16_t unused;
};

constexpr std::uint16_t kNoLink = 32767;      // "no label"
constexpr std::uint16_t kStrongLabel = 1;     // every strong pixel
constexpr int kLinkLabels = 16384;            // size of the label-link table

// Labels the weak pixels (positions in raster order, none in the first or last row or column)
// through their left, upper-right, upper and upper-left neighbours whose flag is not 0, joining
// sets so that the smaller label becomes the link of the larger; new labels run from 2 and, once
// used up, every further new region shares label labelCount - 1. At the end every handed-out
// label links directly to its root, so a weak pixel belongs to a strong set when
// links[its label] is 1.
void linkWeakPixels(PixelClass* classes, const std::uint32_t* weak, std::size_t weakCount, int width,
                    std::uint16_t* links, int labelCount);

// Integral image of `values` (one per pixel, read every `stride` values): entry (x, y) holds the
// sum over columns 0 ... x and rows 0 ... y. Sums wrap modulo 2^32; differences of window sums
// below 2^32 stay exact.
template <class Value>
void buildIntegral(const Value* values, std::size_t stride, int width, int height, std::uint32_t* integral);

// The sum over columns x0 ... x1 and rows y0 ... y1 (inclusive, inside the image).
inline std::uint32_t windowSum(const std::uint32_t* integral, int width, int x0, int y0, int x1, int y1) {
    const auto at = [&](int x, int y) -> std::uint32_t {
        return x < 0 || y < 0 ? 0u : integral[static_cast<std::size_t>(y) * width + x];
    };
    return at(x1, y1) - at(x0 - 1, y1) - at(x1, y0 - 1) + at(x0 - 1, y0 - 1);
}

// The grey value of a pixel, the truncated mean of its three bytes.
inline unsigned char grayOf(const unsigned char* pixel) {
    return static_cast<unsigned char>((pixel[0] + pixel[1] + pixel[2]) / 3);
}

// The grey values of `pixels` pixels, one byte each.
void grayValues(const unsigned char* image, std::size_t pixels, unsigned char* gray);

}  // namespace oc::threshold
