// Sobel_Edge: replaces the image by the Sobel gradient magnitude of each color byte.
//
// Per byte, Gx = (NE + 2E + SE) - (NW + 2W + SW) and Gy = (NW + 2N + NE) - (SW + 2S + SE), where N
// lies in the previous row in memory. "mode" takes |Gx| + |Gy|, |Gy| alone (horizontal edges) or
// |Gx| alone (vertical edges); "weight" scales that magnitude before it is clamped: as it is
// (Automatic), shifted right by the weight in bits (Medium 1, High 2, any weight from 1 up), or
// Low: times 256 over the largest magnitude of its byte position (at least 1), found in a first
// pass. Only the pixels with eight neighbours are computed; the frame becomes black.
// A mode outside the list takes all edges; a negative weight other than -1 scales like Automatic.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/edge/gradient_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace oc::modules {

namespace {

enum Mode { kAll = 0, kHorizontal = 1, kVertical = 2 };
constexpr int kLow = -1;

// Which gradients the magnitude adds up.
struct Gradients {
    bool x, y;
};

Gradients gradientsFor(int mode) { return {mode != kHorizontal, mode != kVertical}; }

int magnitude(const edge::Neighbours& n, Gradients use) {
    const int gx = (n.ne() + 2 * n.e() + n.se()) - (n.nw() + 2 * n.w() + n.sw());
    const int gy = (n.nw() + 2 * n.n() + n.ne()) - (n.sw() + 2 * n.s() + n.se());
    return (use.x ? std::abs(gx) : 0) + (use.y ? std::abs(gy) : 0);
}

// The right shift a weight asks for. Magnitudes stay below 2^11, so a shift of 16 gives 0 as any
// larger weight would; the cap keeps shifts by 32 bits and more defined.
int shiftFor(int weight) { return weight >= 1 ? std::min(weight, 16) : 0; }

#if defined(__SSE2__)
__m128i load(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

__m128i absolute(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

// Writes the bytes of [first, end) 16 at a time, in 16-bit lanes (|Gx| + |Gy| <= 2040), and
// returns where it stopped: fewer than 16 bytes are left for the plain loop.
std::ptrdiff_t writeBlocks(const unsigned char* copy, unsigned char* image, std::ptrdiff_t first, std::ptrdiff_t end,
                           std::ptrdiff_t rowBytes, Gradients use, int shift) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i xMask = _mm_set1_epi16(use.x ? -1 : 0);
    const __m128i yMask = _mm_set1_epi16(use.y ? -1 : 0);
    const __m128i count = _mm_cvtsi32_si128(shift);
    std::ptrdiff_t i = first;
    for (; i + 16 <= end; i += 16) {
        const unsigned char* c = copy + i;
        const __m128i nw = load(c - rowBytes - 3), n = load(c - rowBytes), ne = load(c - rowBytes + 3);
        const __m128i w = load(c - 3), e = load(c + 3);
        const __m128i sw = load(c + rowBytes - 3), s = load(c + rowBytes), se = load(c + rowBytes + 3);
        auto scaled = [&](auto widen) {
            const __m128i gx = _mm_add_epi16(_mm_add_epi16(_mm_sub_epi16(widen(ne), widen(nw)), _mm_sub_epi16(widen(se), widen(sw))),
                                             _mm_slli_epi16(_mm_sub_epi16(widen(e), widen(w)), 1));
            const __m128i gy = _mm_add_epi16(_mm_add_epi16(_mm_sub_epi16(widen(nw), widen(sw)), _mm_sub_epi16(widen(ne), widen(se))),
                                             _mm_slli_epi16(_mm_sub_epi16(widen(n), widen(s)), 1));
            const __m128i m = _mm_add_epi16(_mm_and_si128(absolute(gx), xMask), _mm_and_si128(absolute(gy), yMask));
            return _mm_srl_epi16(m, count);
        };
        const __m128i low = scaled([&](__m128i v) { return _mm_unpacklo_epi8(v, zero); });
        const __m128i high = scaled([&](__m128i v) { return _mm_unpackhi_epi8(v, zero); });
        _mm_storeu_si128(reinterpret_cast<__m128i*>(image + i), _mm_packus_epi16(low, high));
    }
    return i;
}
#endif

// Every interior byte becomes its magnitude shifted right by `shift`, clamped.
void writeShifted(const unsigned char* copy, unsigned char* image, int width, int height, Gradients use, int shift) {
    const std::ptrdiff_t rowBytes = std::ptrdiff_t{width} * 3;
    edge::forEachRow(width, edge::interior(width, height), [&](std::ptrdiff_t first, std::ptrdiff_t end) {
        std::ptrdiff_t i = first;
#if defined(__SSE2__)
        i = writeBlocks(copy, image, first, end, rowBytes, use, shift);
#endif
        for (; i < end; ++i) image[i] = edge::clampToByte(magnitude(edge::Neighbours(copy + i, rowBytes), use) >> shift);
    });
}

// Low: the magnitudes go into `magnitudes` (one per image byte) while the largest of each byte
// position is found; then every interior byte becomes magnitude * 256 / largest, clamped.
void writeScaledToLargest(const unsigned char* copy, unsigned char* image, int width, int height, Gradients use,
                          std::int32_t* magnitudes) {
    const std::ptrdiff_t rowBytes = std::ptrdiff_t{width} * 3;
    const edge::Area area = edge::interior(width, height);
    std::int32_t largest[3] = {1, 1, 1};
    edge::forEachByte(width, area, [&](std::ptrdiff_t i) {
        magnitudes[i] = magnitude(edge::Neighbours(copy + i, rowBytes), use);
        largest[i % 3] = std::max(largest[i % 3], magnitudes[i]);
    });
    edge::forEachByte(width, area, [&](std::ptrdiff_t i) {
        image[i] = edge::clampToByte(magnitudes[i] * 256 / largest[i % 3]);
    });
}

}  // namespace

class SobelEdgeCore final : public virtual ModuleCore {
public:
    SobelEdgeCore() {
        declareInt("mode", mode_, kAll);
        declareInt("weight", weight_, 0);
    }

    int process(unsigned char* image, void* wide, unsigned char* spare, int width, int height, int) override {
        if (width < 1 || height < 1) return 1;
        edge::copyImage(image, spare, width, height);
        const Gradients use = gradientsFor(mode_);
        if (weight_ == kLow) {
            writeScaledToLargest(spare, image, width, height, use, static_cast<std::int32_t*>(wide));
        } else {
            writeShifted(spare, image, width, height, use, shiftFor(weight_));
        }
        edge::clearOutside(image, width, height, edge::interior(width, height));
        return 1;
    }

private:
    int mode_ = kAll;
    int weight_ = 0;
};

namespace {
constexpr const char* kInputs =
    "mode,list,0:All;1:Horizontal;2:Vertical,Mode,Options,Which edges are detected: all, horizontal or vertical\n"
    "weight,list,0:Automatic;-1:Low;1:Medium;2:High,Weight,Options,How the edge magnitude is scaled\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition SobelEdgeCoreDefinition = {
    "SobelEdgeCore", "Edges",
    "Highlights edges by the Sobel gradient magnitude of each color channel.",
    "Sobel.php", kInputs, kOutputs, &createModule<SobelEdgeCore>};

}  // namespace oc::modules
