/*
 * Takes the byte-wise unsigned maximum or minimum of two byte runs with AVX2. One template walks
 * both runs in 32-byte blocks, using unaligned loads and stores, and applies its pick to each pair
 * of blocks. The two exported functions instantiate it with max or min, and a tail under 32 bytes
 * is left for the caller.
 */
#include "modules/smooth/extremes_avx2.h"

#include "platform/cpu_features.h"

#if OCULANE_X86_KERNELS
#include <immintrin.h>

namespace oc::smooth {

namespace {

template <__m256i (*pick)(__m256i, __m256i)>
std::size_t pickBytes(const unsigned char* x, const unsigned char* y, unsigned char* out, std::size_t bytes) {
    std::size_t k = 0;
    for (; k + 32 <= bytes; k += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x + k));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(y + k));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), pick(a, b));
    }
    // For 70 bytes this is 64, leaving bytes 64 to 69 undone.
    return k;
}

__m256i larger(__m256i a, __m256i b) { return _mm256_max_epu8(a, b); }
__m256i smaller(__m256i a, __m256i b) { return _mm256_min_epu8(a, b); }

}  // namespace

std::size_t largerBytesAvx2(const unsigned char* x, const unsigned char* y, unsigned char* out, std::size_t bytes) {
    return pickBytes<larger>(x, y, out, bytes);
}

std::size_t smallerBytesAvx2(const unsigned char* x, const unsigned char* y, unsigned char* out, std::size_t bytes) {
    return pickBytes<smaller>(x, y, out, bytes);
}

}  // namespace oc::smooth

#endif
