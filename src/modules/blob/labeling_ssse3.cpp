#include "modules/blob/labeling_ssse3.h"

#include "platform/cpu_features.h"

#if OCULANE_X86_KERNELS
#include <immintrin.h>

namespace oc::blob {

// One byte shuffle puts bytes 2, 1, 0 of each pixel into a word.
std::size_t fillKeysSsse3(const unsigned char* pixels, std::size_t count, std::uint32_t* keys) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    std::size_t i = 0;
    for (; 3 * i + 16 <= 3 * count; i += 4) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 3 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(keys + i), _mm_shuffle_epi8(bytes, order));
    }
    return i;
}

}  // namespace oc::blob
#endif
