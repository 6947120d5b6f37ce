/*
 * Implements the helpers the thresholding modules share: presenting a mask as a result type,
 * drawing a band, counting pixel sums, grey values, linking weak pixels for hysteresis, and
 * integral images. Band drawing, sum counting and grey values first hand whole 16-pixel blocks to
 * the SSSE3 kernels when those are built in and the processor supports them; the plain loop then
 * continues from the position the kernel returns. Both applyResultType overloads share one
 * template. linkWeakPixels is a union-find over a link table the caller passes in, where every
 * link points to a smaller label.
 */
#include "modules/threshold/thresholding.h"

#include <algorithm>
#include <tuple>

#include "modules/threshold/thresholding_ssse3.h"
#include "platform/cpu_features.h"

namespace oc::threshold {

// Ties the header's 766-entry result to the kernel's table size, so that each table index maps to
// one total.
static_assert(std::tuple_size_v<PixelSumCounts> == kPixelSumCount);

namespace {

// Writes every pixel as `foreground` or `background` colours chosen once per result type.
template <class Mask, class Paint>
void paintPixels(unsigned char* dest, const Mask* mask, std::size_t bytes, int t, Paint paint) {
    // The mask is indexed by byte offset i, one value at the first position of each triple, and
    // this holds for 16-bit masks too; a trailing partial pixel is skipped.
    for (std::size_t i = 0; i + 2 < bytes; i += 3) paint(dest + i, i, static_cast<int>(mask[i]) >= t);
}

template <class Mask>
void drawResult(int resultType, int t, unsigned char* dest, const Mask* mask, const unsigned char* saved,
                std::size_t bytes, int low, int high) {
    t = std::min(std::max(t, low), high);
    auto fill = [](unsigned char* pixel, unsigned char value) {
        pixel[0] = value;
        pixel[1] = value;
        pixel[2] = value;
    };
    auto keep = [saved](unsigned char* pixel, std::size_t i) {
        const unsigned char b0 = saved[i], b1 = saved[i + 1], b2 = saved[i + 2];
        pixel[0] = b0;
        pixel[1] = b1;
        pixel[2] = b2;
    };
    // Any other type, White Mask included, falls to the default.
    switch (resultType) {
        case kBlackMask:
            paintPixels(dest, mask, bytes, t, [&](unsigned char* p, std::size_t, bool fore) { fill(p, fore ? 0 : 255); });
            break;
        case kForeMasked:
            paintPixels(dest, mask, bytes, t, [&](unsigned char* p, std::size_t i, bool fore) {
                if (fore) {
                    keep(p, i);
                } else {
                    fill(p, 0);
                }
            });
            break;
        case kBackMasked:
            paintPixels(dest, mask, bytes, t, [&](unsigned char* p, std::size_t i, bool fore) {
                if (fore) {
                    fill(p, 0);
                } else {
                    keep(p, i);
                }
            });
            break;
        default:
            paintPixels(dest, mask, bytes, t, [&](unsigned char* p, std::size_t, bool fore) { fill(p, fore ? 255 : 0); });
            break;
    }
}

// Each byte becomes ((foreground ? 0xFF : 0) XOR invert) AND (saved byte or 0xFF), so Black Mask
// turns foreground to 0 and background to 0xFF, while Back Masked turns foreground to 0 and keeps
// the saved colour in the background.
Presentation presentationOf(int resultType) {
    switch (resultType) {
        case kBlackMask: return {0xFF, false};
        case kForeMasked: return {0, true};
        case kBackMasked: return {0xFF, true};
        default: return {0, false};
    }
}

// Plain pass from byte `from` on. A pixel's value is read before any of its bytes is written, so
// `saved` may be `image`.
template <class Value>
void drawBandFrom(unsigned char* image, const unsigned char* saved, std::size_t from, std::size_t bytes, int low,
                  int high, Presentation how, Value value) {
    const unsigned span = static_cast<unsigned>(high - low);
    for (std::size_t i = from; i + 2 < bytes; i += 3) {
        // Values below low wrap to large unsigned numbers: with low 100 and high 200, v = 50 gives
        // a difference far above the span of 100, so the pixel is background.
        const bool fore = static_cast<unsigned>(value(image + i) - low) <= span;
        const auto on = static_cast<unsigned char>((fore ? 0xFF : 0) ^ how.invert);
        for (std::size_t k = i; k < i + 3; ++k) image[k] = on & (how.keepSaved ? saved[k] : 0xFF);
    }
}

// Follows links until a label links to itself; links only ever point to smaller labels, so the
// walk ends.
std::uint16_t rootOf(const std::uint16_t* links, std::uint16_t label) {
    while (links[label] != label) label = links[label];
    return label;
}

}  // namespace

void applyResultType(int resultType, int t, unsigned char* dest, const unsigned char* mask,
                     const unsigned char* saved, std::size_t bytes, int low, int high) {
    drawResult(resultType, t, dest, mask, saved, bytes, low, high);
}

void applyResultType(int resultType, int t, unsigned char* dest, const std::uint16_t* mask,
                     const unsigned char* saved, std::size_t bytes, int low, int high) {
    drawResult(resultType, t, dest, mask, saved, bytes, low, high);
}

void drawBand(int resultType, unsigned char* image, const unsigned char* saved, std::size_t bytes, int low, int high,
              BandValue value) {
    const Presentation how = presentationOf(resultType);
    if (low > high) {  // nothing is foreground
        // Every pixel is background: White Mask and Fore Masked become 0, Black Mask 0xFF, and
        // Back Masked the saved colour.
        for (std::size_t i = 0; i < bytes; ++i) image[i] = how.invert & (how.keepSaved ? saved[i] : 0xFF);
        return;
    }
    std::size_t from = 0;
#if OCULANE_X86_KERNELS
    if (canUse(InstructionSet::kSsse3)) {
        from = value == BandValue::kSaturation ? drawSaturationBandSsse3(image, saved, bytes, low, high, how)
                                               : drawIntensityBandSsse3(image, saved, bytes, low, high, how);
    }
#endif
    if (value == BandValue::kSaturation) {
        drawBandFrom(image, saved, from, bytes, low, high, how, saturationOf);
    } else {
        drawBandFrom(image, saved, from, bytes, low, high, how, intensityOf);
    }
}

PixelSumCounts countPixelSums(const unsigned char* image, std::size_t bytes) {
    // There are four zeroed tables because the kernel spreads its counts over them; the plain loop
    // adds to table 0 only, and the totals sum all four.
    std::uint32_t counts[4][kPixelSumCount] = {};
    std::size_t from = 0;
#if OCULANE_X86_KERNELS
    if (canUse(InstructionSet::kSsse3)) from = countPixelSumsSsse3(image, bytes, counts);
#endif
    for (std::size_t i = from; i + 2 < bytes; i += 3) ++counts[0][intensityOf(image + i)];
    PixelSumCounts total;
    for (std::size_t sum = 0; sum < kPixelSumCount; ++sum) {
        total[sum] = counts[0][sum] + counts[1][sum] + counts[2][sum] + counts[3][sum];
    }
    return total;
}

void grayValues(const unsigned char* image, std::size_t pixels, unsigned char* gray) {
    std::size_t from = 0;
#if OCULANE_X86_KERNELS
    if (canUse(InstructionSet::kSsse3)) from = grayValuesSsse3(image, pixels, gray);
#endif
    for (std::size_t i = from; i < pixels; ++i) gray[i] = grayOf(image + 3 * i);
}

void linkWeakPixels(PixelClass* classes, const std::uint32_t* weak, std::size_t weakCount, int width,
                    std::uint16_t* links, int labelCount) {
    const auto last = static_cast<std::uint16_t>(labelCount - 1);  // shared once new labels run out
    // Every label from 1 starts as its own root; label 1 is the root of the strong set.
    for (int i = 1; i < labelCount; ++i) links[i] = static_cast<std::uint16_t>(i);
    std::uint16_t next = 2;
    const std::size_t row = static_cast<std::size_t>(width);
    for (std::size_t k = 0; k < weakCount; ++k) {
        const std::size_t p = weak[k];
        // The left neighbour precedes p in raster order, so it already holds its label; a strong
        // neighbour gives 1.
        std::uint16_t current = classes[p - 1].flag != 0 ? classes[p - 1].label : kNoLink;
        for (const std::size_t n : {p - row + 1, p - row, p - row - 1}) {
            const PixelClass& neighbour = classes[n];
            // Rejected neighbours, and neighbours with no label or with the label already held,
            // add nothing.
            if (neighbour.flag == 0 || neighbour.label == kNoLink || neighbour.label == current) continue;
            const std::uint16_t root = rootOf(links, neighbour.label);
            if (current == kNoLink) {
                current = root;
                continue;
            }
            // The current label is a root except for the shared last label, so join the two roots.
            const std::uint16_t own = rootOf(links, current);
            // The larger root links to the smaller, so any set touching a strong pixel keeps root
            // 1: roots 5 and 1 give links[5] = 1.
            links[std::max(own, root)] = std::min(own, root);
            current = std::min(own, root);
        }
        // With 16384 labels, new labels run from 2 to 16382, and every later new region shares
        // 16383.
        if (current == kNoLink) current = next < last ? next++ : last;
        classes[p].label = current;
    }
    // Going in increasing order makes one step enough, because each link points to a smaller label
    // that already points to its root.
    for (std::uint16_t label = 2; label < next; ++label) links[label] = links[links[label]];
    // The shared last label is never in that loop, so its root is found by walking.
    links[last] = rootOf(links, last);
}

template <class Value>
void buildIntegral(const Value* values, std::size_t stride, int width, int height, std::uint32_t* integral) {
    const std::size_t w = static_cast<std::size_t>(width);
    for (int y = 0; y < height; ++y) {
        const Value* in = values + static_cast<std::size_t>(y) * w * stride;
        std::uint32_t* out = integral + static_cast<std::size_t>(y) * w;
        const std::uint32_t* above = y > 0 ? out - w : nullptr;
        std::uint32_t rowSum = 0;
        for (std::size_t x = 0; x < w; ++x) {
            // With values 1, 0, 1 in row 0 the entries are 1, 1, 2; a row 1, 1, 0 below it gives
            // 2, 3, 4.
            rowSum += in[x * stride];
            out[x] = above ? above[x] + rowSum : rowSum;
        }
    }
}

// Only the byte instantiation is built in this file; any other value type would need its own.
template void buildIntegral(const unsigned char*, std::size_t, int, int, std::uint32_t*);

}  // namespace oc::threshold
