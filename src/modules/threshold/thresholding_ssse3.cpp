#include "modules/threshold/thresholding_ssse3.h"

#include "platform/cpu_features.h"

#if OCULANE_X86_KERNELS
#include <immintrin.h>

namespace oc::threshold {

namespace {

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

inline __m128i gather(const __m128i chunk[3], int first, const __m128i* indices, int count) {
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
inline __m128i pixelSums(const __m128i chunk[3], const BlockShuffles& s, int h) {
    return _mm_add_epi16(_mm_maddubs_epi16(gather(chunk, h, s.pair[h], 2), _mm_set1_epi8(1)),
                         gather(chunk, h, s.third[h], 2));
}

// A value v lies in [low, high] when v - low, wrapped around as an unsigned lane, is at most the
// span high - low: values below low wrap to more than any span the lane can hold.
struct IntensityBand {
    __m128i low, span;
    IntensityBand(int l, int h)
        : low(_mm_set1_epi16(static_cast<short>(l))), span(_mm_set1_epi16(static_cast<short>(h - l))) {}
    __m128i inBand(const __m128i chunk[3], const BlockShuffles& s, int h) const {
        return _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(pixelSums(chunk, s, h), low), span),
                               _mm_setzero_si128());
    }
    __m128i operator()(const __m128i chunk[3], const BlockShuffles& s) const {
        return _mm_packs_epi16(inBand(chunk, s, 0), inBand(chunk, s, 1));
    }
};

struct SaturationBand {
    __m128i low, span;
    SaturationBand(int l, int h)
        : low(_mm_set1_epi8(static_cast<char>(l))), span(_mm_set1_epi8(static_cast<char>(h - l))) {}
    __m128i operator()(const __m128i chunk[3], const BlockShuffles& s) const {
        const __m128i a = gather(chunk, 0, s.plane[0], 3), b = gather(chunk, 0, s.plane[1], 3),
                      c = gather(chunk, 0, s.plane[2], 3);
        const __m128i spread =
            _mm_subs_epu8(_mm_max_epu8(_mm_max_epu8(a, b), c), _mm_min_epu8(_mm_min_epu8(a, b), c));
        return _mm_cmpeq_epi8(_mm_subs_epu8(_mm_sub_epi8(spread, low), span), _mm_setzero_si128());
    }
};

template <bool keepSaved, class Band>
std::size_t drawBandBlocks(unsigned char* image, const unsigned char* saved, std::size_t bytes, const Band& band,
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

template <class Band>
std::size_t drawBandBlocks(unsigned char* image, const unsigned char* saved, std::size_t bytes, const Band& band,
                           Presentation how) {
    return how.keepSaved ? drawBandBlocks<true>(image, saved, bytes, band, how.invert)
                         : drawBandBlocks<false>(image, saved, bytes, band, how.invert);
}

}  // namespace

std::size_t drawIntensityBandSsse3(unsigned char* image, const unsigned char* saved, std::size_t bytes, int low,
                                   int high, Presentation how) {
    return drawBandBlocks(image, saved, bytes, IntensityBand(low, high), how);
}

std::size_t drawSaturationBandSsse3(unsigned char* image, const unsigned char* saved, std::size_t bytes, int low,
                                    int high, Presentation how) {
    return drawBandBlocks(image, saved, bytes, SaturationBand(low, high), how);
}

std::size_t countPixelSumsSsse3(const unsigned char* image, std::size_t bytes,
                                std::uint32_t (*counts)[kPixelSumCount]) {
    const BlockShuffles& shuffles = blockShuffles();
    // Four sums move to a general register at a time (reading them back from memory just after a
    // vector store would stall).
    auto countFour = [counts](std::uint64_t four) {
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

// floor(sum / 3) as (sum x 43691) >> 17, exact for sums up to 765.
std::size_t grayValuesSsse3(const unsigned char* image, std::size_t pixels, unsigned char* gray) {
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

}  // namespace oc::threshold
#endif
