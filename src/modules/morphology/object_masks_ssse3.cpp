/*
 * SSSE3 kernels over 3-byte pixels, taken 16 pixels at a time as one 48-byte block loaded in three
 * 16-byte chunks. Shuffle tables built at compile time either gather one byte position of each of
 * the 16 pixels out of the chunks, or spread one mask byte per pixel over that pixel's three
 * bytes. Each function works only on whole blocks and returns the index of the first pixel it did
 * not reach (0 when fewer than 16 pixels), so the caller can finish the tail with plain loops.
 * findOtherColourSsse3 only ever sets `found`, never clears it.
 */
#include "modules/morphology/object_masks_ssse3.h"

#include <array>

#include "platform/cpu_features.h"

#if OCULANE_X86_KERNELS
#include <immintrin.h>

namespace oc::morphology {

namespace {

// A block is 16 pixels: 48 bytes in three 16-byte chunks.
using Indices = std::array<std::array<char, 16>, 3>;

// gather[c][k]: picks from chunk k byte c of each of the 16 pixels (0x80 where it lies elsewhere).
constexpr std::array<Indices, 3> gatherIndices() {
    std::array<Indices, 3> table{};
    for (int c = 0; c < 3; ++c) {
        for (int k = 0; k < 3; ++k) {
            for (int i = 0; i < 16; ++i) {
                // Example: pixel 5, byte 2 is block byte 17, so chunk 1 position 1; for every
                // other chunk the 0x80 entry makes the shuffle write 0 there.
                const int source = 3 * i + c;
                table[c][k][i] = static_cast<char>(source / 16 == k ? source % 16 : 0x80);
            }
        }
    }
    return table;
}

// spread[k]: byte j of chunk k belongs to pixel (16 k + j) / 3 of the block.
constexpr Indices spreadIndices() {
    Indices table{};
    for (int k = 0; k < 3; ++k) {
        // Example: byte 5 of chunk 1 is block byte 21, pixel (16 + 5) / 3 = 7, so the shuffle
        // copies mask byte 7 into it.
        for (int j = 0; j < 16; ++j) table[k][j] = static_cast<char>((16 * k + j) / 3);
    }
    return table;
}

constexpr auto kGather = gatherIndices();
constexpr auto kSpread = spreadIndices();

// Unaligned loads, so neither the image, the mask nor the tables need 16-byte alignment.
__m128i load(const void* at) { return _mm_loadu_si128(static_cast<const __m128i*>(at)); }
__m128i indices(const std::array<char, 16>& table) { return load(table.data()); }

struct Chunks {
    __m128i at[3];
};

// The three chunks of the mask spread over the bytes of its 16 pixels.
Chunks spread(__m128i mask) {
    return {{_mm_shuffle_epi8(mask, indices(kSpread[0])), _mm_shuffle_epi8(mask, indices(kSpread[1])),
             _mm_shuffle_epi8(mask, indices(kSpread[2]))}};
}

// The colour repeated over the 48 bytes of a block.
Chunks colourChunks(const unsigned char* colour) {
    std::array<std::array<unsigned char, 16>, 3> pattern{};
    for (int k = 0; k < 3; ++k) {
        // Example: byte 0 of chunk 1 is block byte 16, 16 % 3 = 1, so it takes colour[1]; as 48 is
        // a multiple of 3, every block repeats the same three chunks.
        for (int j = 0; j < 16; ++j) pattern[k][j] = colour[(16 * k + j) % 3];
    }
    return {{load(pattern[0].data()), load(pattern[1].data()), load(pattern[2].data())}};
}

}  // namespace

std::size_t objectMaskSsse3(const unsigned char* image, std::size_t pixels, unsigned char* mask) {
    std::size_t i = 0;
    for (; i + 16 <= pixels; i += 16) {
        const __m128i chunk[3] = {load(image + 3 * i), load(image + 3 * i + 16), load(image + 3 * i + 32)};
        __m128i any = _mm_setzero_si128();
        for (int c = 0; c < 3; ++c) {
            // For each colour byte c only the chunk holding it contributes non-zero lanes, so
            // ORing all nine shuffles leaves in lane i the OR of pixel i's three bytes.
            for (int k = 0; k < 3; ++k) any = _mm_or_si128(any, _mm_shuffle_epi8(chunk[k], indices(kGather[c][k])));
        }
        // 0xFF where all three bytes were 0; the XOR with all ones inverts it to 255 for object
        // pixels, as isObject decides.
        const __m128i background = _mm_cmpeq_epi8(any, _mm_setzero_si128());
        _mm_storeu_si128(reinterpret_cast<__m128i*>(mask + i), _mm_xor_si128(background, _mm_set1_epi8(-1)));
    }
    return i;
}

std::size_t keepMaskedSsse3(unsigned char* image, const unsigned char* mask, std::size_t pixels) {
    std::size_t i = 0;
    for (; i + 16 <= pixels; i += 16) {
        // Each mask byte is repeated over the three bytes of its pixel, so a 0 clears the whole
        // pixel and a 255 keeps it.
        const Chunks keep = spread(load(mask + i));
        for (int k = 0; k < 3; ++k) {
            auto* at = reinterpret_cast<__m128i*>(image + 3 * i + 16 * k);
            _mm_storeu_si128(at, _mm_and_si128(load(at), keep.at[k]));
        }
    }
    return i;
}

std::size_t paintMaskedSsse3(unsigned char* image, const unsigned char* mask, std::size_t pixels,
                             const unsigned char* colour) {
    const Chunks paint = colourChunks(colour);
    std::size_t i = 0;
    for (; i + 16 <= pixels; i += 16) {
        const Chunks grown = spread(load(mask + i));
        for (int k = 0; k < 3; ++k) {
            auto* at = reinterpret_cast<__m128i*>(image + 3 * i + 16 * k);
            // Per byte: the old value where the spread mask is 0, the colour byte where it is 255.
            _mm_storeu_si128(at, _mm_or_si128(_mm_andnot_si128(grown.at[k], load(at)), _mm_and_si128(grown.at[k], paint.at[k])));
        }
    }
    return i;
}

std::size_t findOtherColourSsse3(const unsigned char* image, const unsigned char* mask, std::size_t pixels,
                                 const unsigned char* colour, bool& found) {
    const Chunks wanted = colourChunks(colour);
    __m128i differences = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= pixels; i += 16) {
        const Chunks masked = spread(load(mask + i));
        for (int k = 0; k < 3; ++k) {
            // XOR is non-zero in any byte that differs from the colour; the AND keeps only masked
            // pixels, and the OR carries the differences over all blocks.
            const __m128i other = _mm_xor_si128(load(image + 3 * i + 16 * k), wanted.at[k]);
            differences = _mm_or_si128(differences, _mm_and_si128(other, masked.at[k]));
        }
    }
    // movemask is 0xFFFF only when all 16 accumulated bytes are 0, that is when no masked pixel
    // differed.
    found = found || _mm_movemask_epi8(_mm_cmpeq_epi8(differences, _mm_setzero_si128())) != 0xFFFF;
    return i;
}

}  // namespace oc::morphology

#endif
