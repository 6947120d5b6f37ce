#include "modules/threshold/thresholding.h"

#include <algorithm>

namespace oc::threshold {

namespace {

// Writes every pixel as `foreground` or `background` colours chosen once per result type.
template <class Mask, class Paint>
void paintPixels(unsigned char* dest, const Mask* mask, std::size_t bytes, int t, Paint paint) {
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

void linkWeakPixels(PixelClass* classes, const std::uint32_t* weak, std::size_t weakCount, int width,
                    std::uint16_t* links, int labelCount) {
    const auto last = static_cast<std::uint16_t>(labelCount - 1);  // shared once new labels run out
    for (int i = 1; i < labelCount; ++i) links[i] = static_cast<std::uint16_t>(i);
    std::uint16_t next = 2;
    const std::size_t row = static_cast<std::size_t>(width);
    for (std::size_t k = 0; k < weakCount; ++k) {
        const std::size_t p = weak[k];
        std::uint16_t current = classes[p - 1].flag != 0 ? classes[p - 1].label : kNoLink;
        for (const std::size_t n : {p - row + 1, p - row, p - row - 1}) {
            const PixelClass& neighbour = classes[n];
            if (neighbour.flag == 0 || neighbour.label == kNoLink || neighbour.label == current) continue;
            const std::uint16_t root = rootOf(links, neighbour.label);
            if (current == kNoLink) {
                current = root;
                continue;
            }
            // The current label is a root except for the shared last label, so join the two roots.
            const std::uint16_t own = rootOf(links, current);
            links[std::max(own, root)] = std::min(own, root);
            current = std::min(own, root);
        }
        if (current == kNoLink) current = next < last ? next++ : last;
        classes[p].label = current;
    }
    for (std::uint16_t label = 2; label < next; ++label) links[label] = links[links[label]];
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
            rowSum += in[x * stride];
            out[x] = above ? above[x] + rowSum : rowSum;
        }
    }
}

template void buildIntegral(const unsigned char*, std::size_t, int, int, std::uint32_t*);

}  // namespace oc::threshold
