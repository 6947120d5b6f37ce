// Max_Edge: replaces each byte by its largest difference to a neighbour.
// Per byte, the largest |C - neighbour| over the eight neighbours, for the pixels that have
// them; the frame is black. Bound parameters are refreshed first, as for every module.
#include <algorithm>
#include <cstdlib>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/edge/gradient_kernels.h"

namespace oc::modules {

namespace {

// The largest |C - neighbour| of each byte; whole blocks by the largest and smallest neighbour,
// max(largest - C, C - smallest) in saturating byte arithmetic.
struct LargestDifference {
    int operator()(const edge::Neighbours& n) const {
        const int c = n.c();
        return std::max({std::abs(c - n.nw()), std::abs(c - n.n()), std::abs(c - n.ne()), std::abs(c - n.w()),
                         std::abs(c - n.e()), std::abs(c - n.sw()), std::abs(c - n.s()), std::abs(c - n.se())});
    }

#if defined(__SSE2__)
    __m128i block(const edge::Block& b) const {
        const __m128i largest = _mm_max_epu8(_mm_max_epu8(_mm_max_epu8(b.nw, b.n), _mm_max_epu8(b.ne, b.w)),
                                             _mm_max_epu8(_mm_max_epu8(b.e, b.sw), _mm_max_epu8(b.s, b.se)));
        const __m128i smallest = _mm_min_epu8(_mm_min_epu8(_mm_min_epu8(b.nw, b.n), _mm_min_epu8(b.ne, b.w)),
                                              _mm_min_epu8(_mm_min_epu8(b.e, b.sw), _mm_min_epu8(b.s, b.se)));
        return _mm_max_epu8(_mm_subs_epu8(largest, b.c), _mm_subs_epu8(b.c, smallest));
    }
#endif
};

}  // namespace

class MaxEdgeCore final : public virtual ModuleCore {
public:
    int process(unsigned char* image, void* wide, unsigned char* spare, int width, int height, int flags) override {
        ModuleCore::process(image, wide, spare, width, height, flags);
        edge::applyByteRule(image, spare, width, height, edge::interior(width, height), edge::Frame::kBlack,
                            LargestDifference());
        return 1;
    }
};

namespace {
constexpr const char* kInputs = "";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition MaxEdgeCoreDefinition = {
    "MaxEdgeCore", "Edges",
    "Highlights edges by the largest difference between each pixel and its eight neighbours.",
    "Max_Edge.php", kInputs, kOutputs, &createModule<MaxEdgeCore>};

}  // namespace oc::modules
