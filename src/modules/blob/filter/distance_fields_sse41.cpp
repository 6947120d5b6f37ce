#include "modules/blob/filter/distance_fields_sse41.h"

#include "platform/cpu_features.h"

#if OCULANE_X86_KERNELS
#include <immintrin.h>

namespace oc::blob {

namespace {

using Zone = std::uint16_t;

// Four pixels at a time, lane 0 the leftmost. The running minimum or maximum of the lanes in the
// direction of the walk (kSide 1: rightwards, -1: leftwards), with the value carried from the
// block before; and that block's last lane in every lane, to carry to the next.
template <std::ptrdiff_t kSide>
__m128i runningMin(__m128i v, __m128i carried) {
    if constexpr (kSide > 0) {
        v = _mm_min_epu32(v, _mm_or_si128(_mm_slli_si128(v, 4), _mm_setr_epi32(-1, 0, 0, 0)));
        v = _mm_min_epu32(v, _mm_or_si128(_mm_slli_si128(v, 8), _mm_setr_epi32(-1, -1, 0, 0)));
    } else {
        v = _mm_min_epu32(v, _mm_or_si128(_mm_srli_si128(v, 4), _mm_setr_epi32(0, 0, 0, -1)));
        v = _mm_min_epu32(v, _mm_or_si128(_mm_srli_si128(v, 8), _mm_setr_epi32(0, 0, -1, -1)));
    }
    return _mm_min_epu32(v, carried);
}

template <std::ptrdiff_t kSide>
__m128i runningMax(__m128i v, __m128i carried) {
    if constexpr (kSide > 0) {
        v = _mm_max_epu32(v, _mm_slli_si128(v, 4));
        v = _mm_max_epu32(v, _mm_slli_si128(v, 8));
    } else {
        v = _mm_max_epu32(v, _mm_srli_si128(v, 4));
        v = _mm_max_epu32(v, _mm_srli_si128(v, 8));
    }
    return _mm_max_epu32(v, carried);
}

template <std::ptrdiff_t kSide>
__m128i lastLane(__m128i v) {
    return kSide > 0 ? _mm_shuffle_epi32(v, 0xFF) : _mm_shuffle_epi32(v, 0x00);
}

// Each lane's pixel before it in the walk: from the block itself, or the last lane of the block
// before.
template <std::ptrdiff_t kSide>
__m128i pixelsBefore(__m128i v, __m128i blockBefore) {
    return kSide > 0 ? _mm_alignr_epi8(v, blockBefore, 12) : _mm_alignr_epi8(blockBefore, v, 4);
}

__m128i loadZones(const Zone* zones) {
    return _mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(zones)));
}

__m128i load(const std::uint32_t* values) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(values));
}

// What the other row offers four pixels of the row, as in the plain loop of sweepRow (distance_fields.cpp):
// the better of the pixel's own distance and the other row's ways, the limit below which the
// pixel before wins, and the zone. Distances stay below 2^31, so signed comparisons are exact.
struct OtherRowLanes {
    __m128i best, limit, zone;
};

template <bool kCarryZones, std::ptrdiff_t kSide>
OtherRowLanes rateOtherRow(const std::uint32_t* row, const std::uint32_t* other, const Zone* zoneRow,
                           const Zone* zoneOther) {
    const __m128i before = _mm_add_epi32(load(other - kSide), _mm_set1_epi32(kDiagonal));
    const __m128i straight = _mm_add_epi32(load(other), _mm_set1_epi32(kStraight));
    const __m128i after = _mm_add_epi32(load(other + kSide), _mm_set1_epi32(kDiagonal));
    const __m128i own = load(row);
    const __m128i firstWay = _mm_min_epu32(straight, before);
    const __m128i way = _mm_min_epu32(after, firstWay);
    const __m128i takeWay = _mm_cmplt_epi32(way, own);
    OtherRowLanes lanes{_mm_min_epu32(own, way), _mm_blendv_epi8(own, _mm_add_epi32(way, _mm_set1_epi32(1)), takeWay),
                        _mm_setzero_si128()};
    if constexpr (kCarryZones) {
        const __m128i takeStraight = _mm_cmplt_epi32(straight, before);
        const __m128i takeAfter = _mm_cmplt_epi32(after, firstWay);
        const __m128i firstZone = _mm_blendv_epi8(loadZones(zoneOther - kSide), loadZones(zoneOther), takeStraight);
        const __m128i otherZone = _mm_blendv_epi8(firstZone, loadZones(zoneOther + kSide), takeAfter);
        lanes.zone = _mm_blendv_epi8(loadZones(zoneRow), otherZone, takeWay);
    }
    return lanes;
}

}  // namespace

// d[x] = min(best[x], d[x - kSide] + 3) is the smallest best[j] + 3 x |x - j| over the pixels j up
// to x (the frame pixel included): the running minimum of best[j] + offset[j], less offset[x], with
// offset[j] = 3 x (steps from j to the row's far end). The zone is that of the last pixel where
// the pixel before did not win (d[x - kSide] + 3 >= limit[x]): the running maximum of
// (rank << 16 | zone) over those pixels, the rank growing along the walk. Both are exact, so the
// results are those of the plain loops.
template <bool kCarryZones, std::ptrdiff_t kSide>
std::ptrdiff_t sweepRowSse41(std::uint32_t* row, const std::uint32_t* other, Zone* zoneRow, const Zone* zoneOther,
                             std::ptrdiff_t w) {
    const auto width = static_cast<int>(w);
    const __m128i lane = _mm_setr_epi32(0, 1, 2, 3);
    const __m128i three = _mm_set1_epi32(3);
    const __m128i lowBits = _mm_set1_epi32(0xFFFF);
    const __m128i step = _mm_set1_epi32(12);
    // The block's first (leftmost) pixel, the offsets of its lanes and their ranks.
    std::ptrdiff_t first = kSide > 0 ? 1 : w - 5;
    __m128i offset = kSide > 0 ? _mm_sub_epi32(_mm_set1_epi32(3 * (width - 1)), _mm_mullo_epi32(lane, three))
                               : _mm_add_epi32(_mm_set1_epi32(3 * (width - 5)), _mm_mullo_epi32(lane, three));
    __m128i rank = kSide > 0 ? _mm_add_epi32(_mm_set1_epi32(1), lane) : _mm_sub_epi32(_mm_set1_epi32(5), lane);
    const __m128i rankStep = _mm_set1_epi32(4);
    // Carried from the frame pixel: its offset is 3 steps beyond the first pixel's, its rank 0.
    const std::uint32_t framePixel = row[kSide > 0 ? 0 : w - 1];
    __m128i minimum = _mm_set1_epi32(static_cast<int>(framePixel + 3 * static_cast<std::uint32_t>(kSide > 0 ? width : width - 1)));
    __m128i blockBefore = _mm_set1_epi32(static_cast<int>(framePixel));
    __m128i zoneKey = _mm_set1_epi32(kCarryZones ? zoneRow[kSide > 0 ? 0 : w - 1] : 0);
    for (; first >= 1 && first + 3 <= w - 2; first += 4 * kSide) {
        const OtherRowLanes lanes = rateOtherRow<kCarryZones, kSide>(
            row + first, other + first, kCarryZones ? zoneRow + first : nullptr, kCarryZones ? zoneOther + first : nullptr);
        const __m128i value = _mm_add_epi32(lanes.best, offset);
        const __m128i running = runningMin<kSide>(value, minimum);
        minimum = lastLane<kSide>(running);
        const __m128i d = _mm_sub_epi32(running, offset);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + first), d);
        if constexpr (kCarryZones) {
            const __m128i through = _mm_add_epi32(pixelsBefore<kSide>(d, blockBefore), three);
            const __m128i beforeWins = _mm_cmplt_epi32(through, lanes.limit);
            const __m128i own = _mm_or_si128(_mm_slli_epi32(rank, 16), lanes.zone);
            const __m128i keys = runningMax<kSide>(_mm_andnot_si128(beforeWins, own), zoneKey);
            zoneKey = lastLane<kSide>(keys);
            const __m128i zones = _mm_and_si128(keys, lowBits);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(zoneRow + first), _mm_packus_epi32(zones, zones));
            blockBefore = d;
            rank = _mm_add_epi32(rank, rankStep);
        }
        offset = _mm_sub_epi32(offset, step);
    }
    return kSide > 0 ? first : first + 3;
}

template std::ptrdiff_t sweepRowSse41<false, 1>(std::uint32_t*, const std::uint32_t*, Zone*, const Zone*,
                                                std::ptrdiff_t);
template std::ptrdiff_t sweepRowSse41<false, -1>(std::uint32_t*, const std::uint32_t*, Zone*, const Zone*,
                                                 std::ptrdiff_t);
template std::ptrdiff_t sweepRowSse41<true, 1>(std::uint32_t*, const std::uint32_t*, Zone*, const Zone*,
                                               std::ptrdiff_t);
template std::ptrdiff_t sweepRowSse41<true, -1>(std::uint32_t*, const std::uint32_t*, Zone*, const Zone*,
                                                std::ptrdiff_t);

void flagRidgePixelsSse41(const std::uint32_t* labels, const std::uint32_t* distance, std::ptrdiff_t w,
                          std::uint8_t* ridge) {
    flagRidgePixels(labels, distance, w, ridge);
}

}  // namespace oc::blob
#endif
