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

// Each byte's magnitude shifted right by `shift`; whole blocks in 16-bit lanes (|Gx| + |Gy| <= 2040).
class ShiftedMagnitude {
public:
    ShiftedMagnitude(Gradients use, int shift) : use_(use), shift_(shift) {}

    int operator()(const edge::Neighbours& n) const { return magnitude(n, use_) >> shift_; }

#if defined(__SSE2__)
    __m128i block(const edge::Block& b) const {
        const __m128i low = scaled(b, [](__m128i v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); });
        const __m128i high = scaled(b, [](__m128i v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); });
        return _mm_packus_epi16(low, high);
    }
#endif

private:
    Gradients use_;
    int shift_;

#if defined(__SSE2__)
    static __m128i absolute(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

    // The shifted magnitudes of the 8 bytes that `widen` takes to 16 bits.
    template <class Widen>
    __m128i scaled(const edge::Block& b, Widen widen) const {
        const __m128i gx = _mm_add_epi16(
            _mm_add_epi16(_mm_sub_epi16(widen(b.ne), widen(b.nw)), _mm_sub_epi16(widen(b.se), widen(b.sw))),
            _mm_slli_epi16(_mm_sub_epi16(widen(b.e), widen(b.w)), 1));
        const __m128i gy = _mm_add_epi16(
            _mm_add_epi16(_mm_sub_epi16(widen(b.nw), widen(b.sw)), _mm_sub_epi16(widen(b.ne), widen(b.se))),
            _mm_slli_epi16(_mm_sub_epi16(widen(b.n), widen(b.s)), 1));
        const __m128i m = _mm_add_epi16(_mm_and_si128(absolute(gx), xMask_), _mm_and_si128(absolute(gy), yMask_));
        return _mm_srl_epi16(m, count_);
    }

    __m128i xMask_ = _mm_set1_epi16(use_.x ? -1 : 0);
    __m128i yMask_ = _mm_set1_epi16(use_.y ? -1 : 0);
    __m128i count_ = _mm_cvtsi32_si128(shift_);
#endif
};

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
    edge::forEachByte(width, area,
                      [&](std::ptrdiff_t i) { image[i] = edge::clampToByte(magnitudes[i] * 256 / largest[i % 3]); });
}

}  // namespace

class SobelEdgeCore final : public virtual ModuleCore {
public:
    SobelEdgeCore() {
        declareInt("mode", mode_, kAll);
        declareInt("weight", weight_, 0);
    }

    int process(unsigned char* image, void* wide, unsigned char* spare, int width, int height, int) override {
        const Gradients use = gradientsFor(mode_);
        const edge::Area area = edge::interior(width, height);
        if (weight_ == kLow) {
            edge::applyToArea(image, spare, width, height, area, edge::Frame::kBlack, [&](const unsigned char* copy) {
                writeScaledToLargest(copy, image, width, height, use, static_cast<std::int32_t*>(wide));
            });
        } else {
            edge::applyByteRule(image, spare, width, height, area, edge::Frame::kBlack,
                                ShiftedMagnitude(use, shiftFor(weight_)));
        }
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
