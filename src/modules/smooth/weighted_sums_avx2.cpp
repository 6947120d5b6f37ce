#include "modules/smooth/weighted_sums_avx2.h"

#include "platform/cpu_features.h"

#if OCULANE_X86_KERNELS
#include <immintrin.h>

namespace oc::smooth {

WeightedSumsAvx2::WeightedSumsAvx2(const std::int32_t* weights, int taps) {
    bool symmetric = true;
    for (int k = 0; k < taps / 2; ++k) symmetric = symmetric && weights[k] == weights[taps - 1 - k];
    if (symmetric) {
        for (int k = 0; k < taps / 2; ++k) terms_.push_back({k, taps - 1 - k, weights[k]});
        if (taps % 2 == 1) terms_.push_back({taps / 2, -1, weights[taps / 2]});
    } else {
        for (int k = 0; k < taps; ++k) terms_.push_back({k, -1, weights[k]});
    }
    for (std::size_t t = 0; t < terms_.size(); t += 2) {
        const std::uint32_t low = static_cast<std::uint16_t>(terms_[t].weight);
        const std::uint32_t high = t + 1 < terms_.size() ? static_cast<std::uint16_t>(terms_[t + 1].weight) : 0u;
        pairs_.push_back(static_cast<std::int32_t>(low | high << 16));
    }
}

namespace {

// 16 bytes of a line as 16-bit lanes.
__m256i widen(const unsigned char* bytes) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
}

// 16 bytes of the result from its four vectors of 32-bit sums: outputs 0-3 | 8-11 in `low`, 4-7 |
// 12-15 in `high`. The packs undo the unpacks' lane order: 16-bit outputs 0-7 | 8-15, then bytes.
__m128i shiftedBytes(__m256i low, __m256i high) {
    const __m256i words = _mm256_packs_epi32(_mm256_srli_epi32(low, 10), _mm256_srli_epi32(high, 10));
    return _mm256_castsi256_si128(
        _mm256_permute4x64_epi64(_mm256_packus_epi16(words, words), _MM_SHUFFLE(3, 1, 2, 0)));
}

}  // namespace

// Terms are taken two at a time: their 16-bit lanes (a folded pair sums to at most 510) are
// interleaved and multiplied by the weight pair with one multiply-add into 32-bit sums. An odd
// last term is paired with zeros. Blocks of 32 outputs share each term's bookkeeping.
std::size_t WeightedSumsAvx2::apply(const unsigned char* const* lines, unsigned char* out, std::size_t count) const {
    auto termBytes = [lines](const Term& term, std::size_t i) {
        const __m256i first = widen(lines[term.first] + i);
        return term.second < 0 ? first : _mm256_add_epi16(first, widen(lines[term.second] + i));
    };
    const __m256i zero = _mm256_setzero_si256();
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        __m256i low0 = zero, high0 = zero, low1 = zero, high1 = zero;
        for (std::size_t t = 0; t < terms_.size(); t += 2) {
            const bool paired = t + 1 < terms_.size();
            const __m256i a0 = termBytes(terms_[t], i), a1 = termBytes(terms_[t], i + 16);
            const __m256i b0 = paired ? termBytes(terms_[t + 1], i) : zero;
            const __m256i b1 = paired ? termBytes(terms_[t + 1], i + 16) : zero;
            const __m256i w = _mm256_set1_epi32(pairs_[t / 2]);
            low0 = _mm256_add_epi32(low0, _mm256_madd_epi16(_mm256_unpacklo_epi16(a0, b0), w));
            high0 = _mm256_add_epi32(high0, _mm256_madd_epi16(_mm256_unpackhi_epi16(a0, b0), w));
            low1 = _mm256_add_epi32(low1, _mm256_madd_epi16(_mm256_unpacklo_epi16(a1, b1), w));
            high1 = _mm256_add_epi32(high1, _mm256_madd_epi16(_mm256_unpackhi_epi16(a1, b1), w));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), shiftedBytes(low0, high0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 16), shiftedBytes(low1, high1));
    }
    return i;
}

}  // namespace oc::smooth

#endif
