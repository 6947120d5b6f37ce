// The chamfer kernels built with SSE4.1 (distance_fields_sse41.cpp), for processors that have it,
// and what they share with the plain loops of distance_fields.cpp. Kernel files include only what
// they need, so that no inline function shared with other files is compiled there with the wider
// instruction set (the ridge loop below has internal linkage: each file keeps its own copy).
#pragma once
#include <cstddef>
#include <cstdint>

namespace oc::blob {

// The steps of the 3-4 chamfer distance.
constexpr std::uint32_t kStraight = 3;
constexpr std::uint32_t kDiagonal = 4;

// The forward (kSide 1) or backward (kSide -1) chamfer sweep of one row, four pixels at a time,
// from the pixel after the frame column for as long as whole blocks fit; with kCarryZones the
// zones (one 16-bit label per pixel) travel with the distances. Returns the first pixel left for
// the plain loops. Needs a width below 65536.
template <bool kCarryZones, std::ptrdiff_t kSide>
std::ptrdiff_t sweepRowSse41(std::uint32_t* row, const std::uint32_t* other, std::uint16_t* zoneRow,
                             const std::uint16_t* zoneOther, std::ptrdiff_t w);

// 1 for the blob pixels of the row (in `distance`, between the rows above and below) that no
// 8-neighbour lies further from black; written for the compiler to work on several pixels at once.
[[gnu::always_inline]] static inline void flagRidgePixels(const std::uint32_t* labels,
                                                          const std::uint32_t* distance, std::ptrdiff_t w,
                                                          std::uint8_t* ridge) {
    const auto larger = [](std::uint32_t a, std::uint32_t b) { return a < b ? b : a; };
    const std::uint32_t* above = distance - w;
    const std::uint32_t* below = distance + w;
    for (std::ptrdiff_t x = 1; x < w - 1; ++x) {
        const std::uint32_t aboveMax = larger(larger(above[x - 1], above[x]), above[x + 1]);
        const std::uint32_t belowMax = larger(larger(below[x - 1], below[x]), below[x + 1]);
        const std::uint32_t sideMax = larger(distance[x - 1], distance[x + 1]);
        const std::uint32_t around = larger(larger(aboveMax, belowMax), sideMax);
        ridge[x] = static_cast<std::uint8_t>((labels[x] != 0) & (around <= distance[x]));
    }
}

// The same loop compiled with SSE4.1, whose 32-bit unsigned maximum the compiler then uses.
void flagRidgePixelsSse41(const std::uint32_t* labels, const std::uint32_t* distance, std::ptrdiff_t w,
                          std::uint8_t* ridge);

}  // namespace oc::blob
