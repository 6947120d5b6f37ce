#include "modules/threshold/thresholding.h"

#include <algorithm>

// Byte shuffles (SSSE3) are chosen at run time, so the library still runs on any x86-64.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define OC_SSSE3_DISPATCH 1
#include <immintrin.h>
#else
#define OC_SSSE3_DISPATCH 0
#endif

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

// How a band's foreground is presented: every byte becomes (foreground, flipped by `invert`) AND
// the saved byte (`keepSaved`) or 255.
struct Presentation {
    unsigned char invert;
    bool keepSaved;
};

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
        const bool fore = static_cast<unsigned>(value(image + i) - low) <= span;
        const auto on = static_cast<unsigned char>((fore ? 0xFF : 0) ^ how.invert);
        for (std::size_t k = i; k < i + 3; ++k) image[k] = on & (how.keepSaved ? saved[k] : 0xFF);
    }
}

#if OC_SSSE3_DISPATCH
// Sixteen pixels (48 bytes, three 16-byte chunks) at a time: byte shuffles gather each pixel's
// bytes, the band gives one mask byte per pixel, and a shuffle per output chunk repeats it three
// times. Shuffle indices of 0x80 clear a lane.
struct BlockShuffles {
    __m128i plane[3][3];  // [p][c]: byte p of the pixels whose byte p lies in chunk c
    __m128i pair[2][2];   // [h][k]: bytes 0 and 1 of pixels 8h ... 8h + 7 found in chunk h + k
    __m128i third[2][2];  // [h][k]: byte 2 of those pixels, widened to 16 bits
    __m128i spread[3];    // [c]: the mask byte of the pixel of every byte of chunk c
    BlockShuffles() {
        alignas(16) unsigned char lanes[16];
        auto load = [&lanes] { return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes)); };
        auto pick = [](int source, int chunk) {
            return static_cast<unsigned char>(source >= 0 && source / 16 == chunk ? source % 16 : 0x80);
        };
        for (int p = 0; p < 3; ++p) {
            for (int c = 0; c < 3; ++c) {
                for (int k = 0; k < 16; ++k) lanes[k] = pick(3 * k + p, c);
                plane[p][c] = load();
            }
        }
        for (int h = 0; h < 2; ++h) {
            for (int k = 0; k < 2; ++k) {
                for (int j = 0; j < 8; ++j) {
                    const int pixel = 3 * (8 * h + j);
                    lanes[2 * j] = pick(pixel, h + k);
                    lanes[2 * j + 1] = pick(pixel + 1, h + k);
                }
                pair[h][k] = load();
                for (int j = 0; j < 8; ++j) {
                    lanes[2 * j] = pick(3 * (8 * h + j) + 2, h + k);
                    lanes[2 * j + 1] = 0x80;
                }
                third[h][k] = load();
            }
        }
        for (int c = 0; c < 3; ++c) {
            for (int j = 0; j < 16; ++j) lanes[j] = static_cast<unsigned char>((16 * c + j) / 3);
            spread[c] = load();
        }
    }
};

__attribute__((target("ssse3"))) inline __m128i gather(const __m128i chunk[3], int first, const __m128i* indices,
                                                       int count) {
    __m128i out = _mm_shuffle_epi8(chunk[first], indices[0]);
    for (int k = 1; k < count; ++k) out = _mm_or_si128(out, _mm_shuffle_epi8(chunk[first + k], indices[k]));
    return out;
}

const BlockShuffles& blockShuffles() {
    static const BlockShuffles shuffles;
    return shuffles;
}

// The sums of the three bytes of pixels 8h ... 8h + 7 of a block: bytes 0 and 1 added pairwise by
// a multiply-add, byte 2 added after.
__attribute__((target("ssse3"))) inline __m128i pixelSums(const __m128i chunk[3], const BlockShuffles& s, int h) {
    return _mm_add_epi16(_mm_maddubs_epi16(gather(chunk, h, s.pair[h], 2), _mm_set1_epi8(1)),
                         gather(chunk, h, s.third[h], 2));
}

// A value v lies in [low, high] when v - low, wrapped around as an unsigned lane, is at most the
// span high - low: values below low wrap to more than any span the lane can hold.
struct IntensityBand {
    __m128i low, span;
    IntensityBand(int l, int h)
        : low(_mm_set1_epi16(static_cast<short>(l))), span(_mm_set1_epi16(static_cast<short>(h - l))) {}
    __attribute__((target("ssse3"))) __m128i inBand(const __m128i chunk[3], const BlockShuffles& s, int h) const {
        return _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(pixelSums(chunk, s, h), low), span),
                               _mm_setzero_si128());
    }
    __attribute__((target("ssse3"))) __m128i operator()(const __m128i chunk[3], const BlockShuffles& s) const {
        return _mm_packs_epi16(inBand(chunk, s, 0), inBand(chunk, s, 1));
    }
};

struct SaturationBand {
    __m128i low, span;
    SaturationBand(int l, int h)
        : low(_mm_set1_epi8(static_cast<char>(l))), span(_mm_set1_epi8(static_cast<char>(h - l))) {}
    __attribute__((target("ssse3"))) __m128i operator()(const __m128i chunk[3], const BlockShuffles& s) const {
        const __m128i a = gather(chunk, 0, s.plane[0], 3), b = gather(chunk, 0, s.plane[1], 3),
                      c = gather(chunk, 0, s.plane[2], 3);
        const __m128i spread =
            _mm_subs_epu8(_mm_max_epu8(_mm_max_epu8(a, b), c), _mm_min_epu8(_mm_min_epu8(a, b), c));
        return _mm_cmpeq_epi8(_mm_subs_epu8(_mm_sub_epi8(spread, low), span), _mm_setzero_si128());
    }
};

// Returns the first byte left for the plain pass.
template <bool keepSaved, class Band>
__attribute__((target("ssse3"))) std::size_t drawBandBlocks(unsigned char* image, const unsigned char* saved,
                                                             std::size_t bytes, const Band& band,
                                                             unsigned char invert) {
    const BlockShuffles& shuffles = blockShuffles();
    const __m128i flip = _mm_set1_epi8(static_cast<char>(invert));
    std::size_t o = 0;
    for (; o + 48 <= bytes; o += 48) {
        __m128i chunk[3];
        for (int c = 0; c < 3; ++c) chunk[c] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(image + o + 16 * c));
        const __m128i mask = _mm_xor_si128(band(chunk, shuffles), flip);
        for (int c = 0; c < 3; ++c) {
            __m128i out = _mm_shuffle_epi8(mask, shuffles.spread[c]);
            if constexpr (keepSaved) {
                out = _mm_and_si128(out, _mm_loadu_si128(reinterpret_cast<const __m128i*>(saved + o + 16 * c)));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(image + o + 16 * c), out);
        }
    }
    return o;
}

// Counts the pixel sums of whole blocks into four tables taken in turn, so that neighbouring
// pixels rarely wait on the same counter. Returns the first byte left for the plain pass.
__attribute__((target("ssse3"))) std::size_t countSumBlocks(const unsigned char* image, std::size_t bytes,
                                                             std::array<PixelSumCounts, 4>& counts) {
    const BlockShuffles& shuffles = blockShuffles();
    // Four sums move to a general register at a time (reading them back from memory just after a
    // vector store would stall).
    auto countFour = [&counts](std::uint64_t four) {
        for (int k = 0; k < 4; ++k) ++counts[k][(four >> (16 * k)) & 0xFFFF];
    };
    std::size_t o = 0;
    for (; o + 48 <= bytes; o += 48) {
        __m128i chunk[3];
        for (int c = 0; c < 3; ++c) chunk[c] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(image + o + 16 * c));
        for (int h = 0; h < 2; ++h) {
            const __m128i sums = pixelSums(chunk, shuffles, h);
            countFour(static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)));
            countFour(static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums))));
        }
    }
    return o;
}

// Grey values of whole blocks: floor(sum / 3) as (sum x 43691) >> 17, exact for sums up to 765.
// Returns the first pixel left for the plain pass.
__attribute__((target("ssse3"))) std::size_t grayBlocks(const unsigned char* image, std::size_t pixels,
                                                         unsigned char* gray) {
    const BlockShuffles& shuffles = blockShuffles();
    const __m128i third = _mm_set1_epi16(static_cast<short>(43691));
    std::size_t p = 0;
    for (; p + 16 <= pixels; p += 16) {
        __m128i chunk[3];
        for (int c = 0; c < 3; ++c) chunk[c] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(image + 3 * p + 16 * c));
        const __m128i low = _mm_srli_epi16(_mm_mulhi_epu16(pixelSums(chunk, shuffles, 0), third), 1);
        const __m128i high = _mm_srli_epi16(_mm_mulhi_epu16(pixelSums(chunk, shuffles, 1), third), 1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(gray + p), _mm_packus_epi16(low, high));
    }
    return p;
}

template <class Band>
std::size_t drawBandBlocks(unsigned char* image, const unsigned char* saved, std::size_t bytes, const Band& band,
                           Presentation how) {
    return how.keepSaved ? drawBandBlocks<true>(image, saved, bytes, band, how.invert)
                         : drawBandBlocks<false>(image, saved, bytes, band, how.invert);
}
#endif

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
        for (std::size_t i = 0; i < bytes; ++i) image[i] = how.invert & (how.keepSaved ? saved[i] : 0xFF);
        return;
    }
    std::size_t from = 0;
#if OC_SSSE3_DISPATCH
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3) {
        from = value == BandValue::kSaturation ? drawBandBlocks(image, saved, bytes, SaturationBand(low, high), how)
                                               : drawBandBlocks(image, saved, bytes, IntensityBand(low, high), how);
    }
#endif
    if (value == BandValue::kSaturation) {
        drawBandFrom(image, saved, from, bytes, low, high, how, saturationOf);
    } else {
        drawBandFrom(image, saved, from, bytes, low, high, how, intensityOf);
    }
}

PixelSumCounts countPixelSums(const unsigned char* image, std::size_t bytes) {
    std::array<PixelSumCounts, 4> counts{};
    std::size_t from = 0;
#if OC_SSSE3_DISPATCH
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3) from = countSumBlocks(image, bytes, counts);
#endif
    for (std::size_t i = from; i + 2 < bytes; i += 3) ++counts[0][intensityOf(image + i)];
    for (std::size_t sum = 0; sum < counts[0].size(); ++sum) counts[0][sum] += counts[1][sum] + counts[2][sum] + counts[3][sum];
    return counts[0];
}

void grayValues(const unsigned char* image, std::size_t pixels, unsigned char* gray) {
    std::size_t from = 0;
#if OC_SSSE3_DISPATCH
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3) from = grayBlocks(image, pixels, gray);
#endif
    for (std::size_t i = from; i < pixels; ++i) gray[i] = grayOf(image + 3 * i);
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
