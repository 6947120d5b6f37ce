/*
 * Computes whole blocks of convolution outputs with AVX2. Each kernel tap gets a broadcast 16-bit
 * weight and a pointer into its row. Each pass of 32 bytes sums weight times byte per tap in two
 * registers of sixteen 16-bit lanes, then turns the sums to float for the division, bias and
 * clamp, and packs them back to bytes. Each pass reads 32 bytes from every tap pointer, and the
 * scalar code finishes what remains.
 */
#include "modules/smooth/convolution_avx2.h"

#include "platform/cpu_features.h"

#if OCULANE_X86_KERNELS
#include <immintrin.h>

namespace oc::smooth {

namespace {

// Sized for kernels up to 5 x 5; more taps would overrun weights and tapBytes.
constexpr int kMaxTaps = 25;

__m256i widen(const unsigned char* bytes) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
}

// Eight sums divided, truncated, biased, clamped and truncated as the plain rule does in float.
template <bool kDivide>
__m256i scaled(__m128i sums, __m256 factor, __m256 bias) {
    // The sign extension keeps negative sums negative through the float conversion.
    __m256 value = _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(sums));
    if constexpr (kDivide) value = _mm256_cvtepi32_ps(_mm256_cvttps_epi32(_mm256_div_ps(value, factor)));
    value = _mm256_min_ps(_mm256_max_ps(_mm256_add_ps(value, bias), _mm256_setzero_ps()), _mm256_set1_ps(255.0f));
    return _mm256_cvttps_epi32(value);
}

// Sixteen 16-bit sums scaled to 32-bit values: sums 0-3, 8-11 | 4-7, 12-15 after the pack.
template <bool kDivide>
__m256i scaledWords(__m256i sums, __m256 factor, __m256 bias) {
    return _mm256_packs_epi32(scaled<kDivide>(_mm256_castsi256_si128(sums), factor, bias),
                              scaled<kDivide>(_mm256_extracti128_si256(sums, 1), factor, bias));
}

// A factor of 1 leaves every sum as it is, so its division is left out.
template <bool kDivide>
std::size_t convolve(const ShortKernelRows& kernel, float factor, float bias, unsigned char* out, std::size_t count) {
    const int taps = kernel.width * kernel.height;
    __m256i weights[kMaxTaps];
    const unsigned char* tapBytes[kMaxTaps];
    for (int t = 0; t < taps; ++t) {
        weights[t] = _mm256_set1_epi16(kernel.weights[t]);
        // Tap t lies in kernel row t / width and column t % width, 3 bytes per column: with width
        // 3, tap 7 reads row 2 at byte offset 3.
        tapBytes[t] = kernel.rows[t / kernel.width] + 3 * (t % kernel.width);
    }
    const __m256 factors = _mm256_set1_ps(factor), biases = _mm256_set1_ps(bias);
    // The packs leave dwords of 4 bytes in the order 0, 2, 4, 6 | 1, 3, 5, 7.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        __m256i low = _mm256_setzero_si256(), high = _mm256_setzero_si256();
        // The 16-bit multiplies and adds wrap, which gives the right sum only because every true
        // weighted sum fits 16 bits.
        for (int t = 0; t < taps; ++t) {
            low = _mm256_add_epi16(low, _mm256_mullo_epi16(weights[t], widen(tapBytes[t] + i)));
            high = _mm256_add_epi16(high, _mm256_mullo_epi16(weights[t], widen(tapBytes[t] + i + 16)));
        }
        // Every scaled value lies in 0 ... 255, so both saturating packs keep it unchanged.
        const __m256i bytes = _mm256_packus_epi16(scaledWords<kDivide>(low, factors, biases),
                                                  scaledWords<kDivide>(high, factors, biases));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permutevar8x32_epi32(bytes, order));
    }
    return i;
}

}  // namespace

std::size_t convolveShortAvx2(const ShortKernelRows& kernel, float factor, float bias, unsigned char* out,
                              std::size_t count) {
    return factor == 1.0f ? convolve<false>(kernel, factor, bias, out, count)
                          : convolve<true>(kernel, factor, bias, out, count);
}

}  // namespace oc::smooth

#endif
