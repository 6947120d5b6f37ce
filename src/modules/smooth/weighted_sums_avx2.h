// The weighted sums of the separable blur built with AVX2 (weighted_sums_avx2.cpp), for processors
// that have it. Kernel files include only what they need, so that no inline function shared with
// other files is compiled there with the wider instruction set.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace oc::smooth {

// Weights prepared once for the vector sums: the weights being 0 or more and summing to at most
// 1024, every sum shifted right by 10 fits a byte.
class WeightedSumsAvx2 {
public:
    WeightedSumsAvx2(const std::int32_t* weights, int taps);

    // out[i] = (sum over k of weights[k] * lines[k][i]) >> 10 for whole blocks of 32 outputs from
    // i = 0. Returns the number of outputs written; the caller computes the rest.
    std::size_t apply(const unsigned char* const* lines, unsigned char* out, std::size_t count) const;

private:
    // One weight applied to the bytes of one tap, or to the sum of two taps that share it (the
    // mirrored taps of a symmetric window, folded before multiplying).
    struct Term {
        int first, second;  // tap indices; second < 0 when the term has one tap
        std::int32_t weight;
    };
    std::vector<Term> terms_;
    std::vector<std::int32_t> pairs_;  // the weights of terms 2j and 2j + 1 as two 16-bit halves
};

}  // namespace oc::smooth
