#include "modules/smooth/median_avx2.h"

#include "platform/cpu_features.h"

#if OCULANE_X86_KERNELS
#include <immintrin.h>

namespace oc::smooth {

namespace {

__m256i load16(const std::int16_t* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }
void store16(std::int16_t* at, __m256i values) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), values); }

// Two 16-byte loads, at `low` into the lower half and at `high` into the upper half.
__m256i loadHalves(const unsigned char* low, const unsigned char* high) {
    return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(high), reinterpret_cast<const __m128i*>(low));
}

// Shuffles that take byte `channel` of the four pixels at the start of each 128-bit half into the
// 16-bit lanes 0-3 (upper = false) or 4-7 (upper = true) of that half, the other lanes 0.
__m256i channelToWords(int channel, bool upper) {
    alignas(32) char indices[32];
    for (int half = 0; half < 2; ++half) {
        for (int word = 0; word < 8; ++word) {
            const int pixel = word - (upper ? 4 : 0);
            const bool taken = pixel >= 0 && pixel < 4;
            indices[half * 16 + word * 2] = static_cast<char>(taken ? pixel * 3 + channel : 0x80);
            indices[half * 16 + word * 2 + 1] = static_cast<char>(0x80);
        }
    }
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(indices));
}

__m256i sumOfChannels(__m256i bytes, bool upper) {
    const __m256i sum = _mm256_add_epi16(_mm256_shuffle_epi8(bytes, channelToWords(0, upper)),
                                         _mm256_shuffle_epi8(bytes, channelToWords(1, upper)));
    return _mm256_add_epi16(sum, _mm256_shuffle_epi8(bytes, channelToWords(2, upper)));
}

__m256i median3(__m256i a, __m256i b, __m256i c) {
    return _mm256_max_epi16(_mm256_min_epi16(a, b), _mm256_min_epi16(_mm256_max_epi16(a, b), c));
}

}  // namespace

// Each 128-bit half of a load starts at a pixel: pixels 0-3 | 4-7 in one register, 8-11 | 12-15 in
// another; their sums go to lanes 0-3 | 0-3 and 4-7 | 4-7, which a permutation puts in order. The
// last load reads 4 bytes past the block, hence the two pixels left after it.
std::size_t pixelIntensitiesAvx2(const unsigned char* pixels, std::int16_t* intensities, std::size_t count) {
    std::size_t i = 0;
    for (; i + 18 <= count; i += 16) {
        const unsigned char* at = pixels + i * 3;
        const __m256i sums = _mm256_add_epi16(sumOfChannels(loadHalves(at, at + 12), false),
                                              sumOfChannels(loadHalves(at + 24, at + 36), true));
        store16(intensities + i, _mm256_permute4x64_epi64(sums, _MM_SHUFFLE(3, 1, 2, 0)));
    }
    return i;
}

// The median of nine values is the median of: the largest of the three column minima, the median
// of the column medians and the smallest of the column maxima. The columns of the three rows are
// sorted once per row into `columns` (minima, medians, maxima, width values each). The colour
// starts as that of the window's first pixel and is replaced, in row order, by each pixel whose
// intensity equals the median: 48 bytes of 16 pixels, with each pixel's comparison widened to its
// three bytes.
std::size_t mediansOfThreeAvx2(const RowsOfThree& rows, std::int16_t* columns, unsigned char* out, std::size_t width) {
    if (width < 18) return 0;
    std::int16_t* minima = columns;
    std::int16_t* medians = columns + width;
    std::int16_t* maxima = columns + 2 * width;
    // Sorts columns 0 ... width - 1 in blocks of 16, the last block ending at the row's end.
    for (std::size_t c = 0; c < width; c += 16) {
        const std::size_t at = c + 16 <= width ? c : width - 16;
        const __m256i a = load16(rows.intensities[0] + at), b = load16(rows.intensities[1] + at);
        const __m256i d = load16(rows.intensities[2] + at);
        const __m256i low = _mm256_min_epi16(a, b), high = _mm256_max_epi16(a, b);
        store16(minima + at, _mm256_min_epi16(low, d));
        store16(maxima + at, _mm256_max_epi16(high, d));
        store16(medians + at, _mm256_max_epi16(low, _mm256_min_epi16(high, d)));
    }
    // Byte j of the colours comes from pixel j / 3 (takeWhere gets the 16 comparisons in both halves).
    alignas(32) char lowSpread[32], highSpread[16];
    for (int j = 0; j < 32; ++j) lowSpread[j] = static_cast<char>(j / 3);
    for (int j = 0; j < 16; ++j) highSpread[j] = static_cast<char>((32 + j) / 3);
    const __m256i spreadLow = _mm256_load_si256(reinterpret_cast<const __m256i*>(lowSpread));
    const __m128i spreadHigh = _mm_load_si128(reinterpret_cast<const __m128i*>(highSpread));

    // Blocks of 16 from x = 1, then one more ending at the last pixel but one, which may do a few
    // pixels again.
    const std::size_t lastBlock = width - 17;
    for (std::size_t x = 1;; x = x + 16 < lastBlock ? x + 16 : lastBlock) {
        const __m256i largestMinimum =
            _mm256_max_epi16(_mm256_max_epi16(load16(minima + x - 1), load16(minima + x)), load16(minima + x + 1));
        const __m256i smallestMaximum =
            _mm256_min_epi16(_mm256_min_epi16(load16(maxima + x - 1), load16(maxima + x)), load16(maxima + x + 1));
        const __m256i middle = median3(load16(medians + x - 1), load16(medians + x), load16(medians + x + 1));
        const __m256i median = median3(largestMinimum, middle, smallestMaximum);

        const unsigned char* first = rows.pixels[0] + (x - 1) * 3;
        __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first));
        __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + 32));
        // Takes the colours of pixel k of the windows where `equal` (one byte per window, in both
        // halves) is set.
        const auto takeWhere = [&](int k, __m256i equal) {
            const unsigned char* colours = rows.pixels[k / 3] + (x - 1 + static_cast<std::size_t>(k % 3)) * 3;
            low = _mm256_blendv_epi8(low, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(colours)),
                                     _mm256_shuffle_epi8(equal, spreadLow));
            high = _mm_blendv_epi8(high, _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours + 32)),
                                   _mm_shuffle_epi8(_mm256_castsi256_si128(equal), spreadHigh));
        };
        const auto equalsMedian = [&](int k) {
            return _mm256_cmpeq_epi16(load16(rows.intensities[k / 3] + x - 1 + k % 3), median);
        };
        // Pixels k and k + 1 at once: the pack holds k's bytes in 64-bit parts 0 and 2, k + 1's in
        // 1 and 3.
        for (int k = 1; k < 9; k += 2) {
            const __m256i both = _mm256_packs_epi16(equalsMedian(k), equalsMedian(k + 1));
            takeWhere(k, _mm256_permute4x64_epi64(both, _MM_SHUFFLE(2, 0, 2, 0)));
            takeWhere(k + 1, _mm256_permute4x64_epi64(both, _MM_SHUFFLE(3, 1, 3, 1)));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x * 3), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * 3 + 32), high);
        if (x == lastBlock) return width - 2;
    }
}

}  // namespace oc::smooth

#endif
