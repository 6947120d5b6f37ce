#include "modules/smooth/box_means_avx2.h"

#include "platform/cpu_features.h"

#if OCULANE_X86_KERNELS
#include <immintrin.h>

namespace oc::smooth {

namespace {

__m256i load8(const std::uint32_t* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }

// Eight window sums as (sum + 0.5) * reciprocal, truncated to integers.
__m256i meansOfEight(const WindowSumTerms& terms, std::size_t i, __m256 reciprocal) {
    __m256i sum = load8(terms.added[0] + i);
    for (int t = 1; t < terms.addedCount; ++t) sum = _mm256_add_epi32(sum, load8(terms.added[t] + i));
    if (terms.taken != nullptr) sum = _mm256_sub_epi32(sum, load8(terms.taken + i));
    const __m256 scaled = _mm256_mul_ps(_mm256_add_ps(_mm256_cvtepi32_ps(sum), _mm256_set1_ps(0.5f)), reciprocal);
    return _mm256_cvttps_epi32(scaled);
}

// Sixteen bytes as 16-bit lanes, or zeros for a missing row.
__m256i widenOrZero(const unsigned char* row, std::size_t i) {
    return row == nullptr ? _mm256_setzero_si256()
                          : _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)));
}

void addToSums(std::uint32_t* at, __m128i differences) {
    __m256i* sums = reinterpret_cast<__m256i*>(at);
    _mm256_storeu_si256(sums, _mm256_add_epi32(_mm256_loadu_si256(sums), _mm256_cvtepi16_epi32(differences)));
}

}  // namespace

// The differences of two bytes fit 16 bits, and are widened to 32 with their sign.
std::size_t updateColumnSumsAvx2(std::uint32_t* sums, const unsigned char* added, const unsigned char* taken,
                                 std::size_t count) {
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m256i differences = _mm256_sub_epi16(widenOrZero(added, i), widenOrZero(taken, i));
        addToSums(sums + i, _mm256_castsi256_si128(differences));
        addToSums(sums + i + 8, _mm256_extracti128_si256(differences, 1));
    }
    return i;
}

// The three running totals of a pixel go in one 128-bit register, the fourth lane taking whatever
// follows (the next pixel's first byte): each store of four totals has its fourth overwritten by
// the next store, and the last pixel, left to the caller, overwrites the last one.
std::size_t prefixAlongRowAvx2(const std::uint32_t* sums, std::uint32_t* prefix, std::size_t pixels) {
    __m128i running = _mm_setzero_si128();
    std::size_t x = 0;
    for (; x + 1 < pixels; ++x) {
        running = _mm_add_epi32(running, _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + 3 * x)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(prefix + 3 * x + 3), running);
    }
    return x;
}

std::size_t windowMeansAvx2(const WindowSumTerms& terms, unsigned char* out, std::size_t count, float reciprocal) {
    const __m256 scale = _mm256_set1_ps(reciprocal);
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        // packs work within 128-bit lanes: words 0-3, 8-11 | 4-7, 12-15, put back in order after.
        const __m256i words = _mm256_packs_epi32(meansOfEight(terms, i, scale), meansOfEight(terms, i + 8, scale));
        const __m256i bytes = _mm256_packus_epi16(words, words);
        const __m256i ordered = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 0, 0, 0, 0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(ordered));
    }
    return i;
}

}  // namespace oc::smooth

#endif
