// The integer Gaussian kernel and the separable blur shared by Gaussian_Blur, Canny and DoG_Edge.
//
// Weights are in 1/1024 units and sum to 1024 less truncation. The weight rule is this library's
// own: g(i) = exp(-(i^2 / (2 theta^2)) / (theta * sqrt(2 pi))), i.e. the exponent is also divided by
// theta * sqrt(2 pi), which makes the kernel wider than a textbook Gaussian of deviation theta.
#pragma once
#include <cstdint>
#include <vector>

namespace oc::smooth {

constexpr int kWeightBits = 10;  // weights are fractions of 1 << kWeightBits
constexpr int kMinTaps = 3;
constexpr int kMaxTaps = 201;

// theta > 0 and finite; any other theta means no blur.
bool blursWith(float theta);

// The 2 * half + 1 weights of the rule for i = -half .. half: g(i) in double precision, stored as
// float; S = sum of 255 * g(i); w(i) = trunc(g(i) * (255 / S) * 1024). Without blur (see blursWith)
// the centre weight is 1024 and the others 0.
std::vector<std::int32_t> gaussianWeights(int half, float theta);

// The tap count for a window size: the size clamped to 2..200, halved (rounded down), doubled and
// one added, so an even size takes one more tap and the count is odd, 3..201.
int tapsForSize(int size);

// A kernel that remembers what it was built for and is rebuilt only when that changes.
class GaussianKernel {
public:
    // Makes the kernel hold the weights for `size` (through tapsForSize) and theta. Without blur
    // the kernel is the identity [0, 1024, 0].
    void prepare(int size, float theta);

    const std::int32_t* weights() const { return weights_.data(); }
    int taps() const { return static_cast<int>(weights_.size()); }

private:
    float theta_ = 0.0f;                 // the theta built for; 0 stands for every theta without blur
    std::vector<std::int32_t> weights_;  // empty before the first build
};

// Blurs a 3-byte-per-pixel image per byte with `taps` weights, in place: first along the rows, the
// results kept as bytes, then along the columns. The window has taps / 2 taps before the pixel and
// the rest after it. Where the whole window lies inside the line, the value is (sum of w * p) >> 10,
// not renormalised; elsewhere only the taps inside the line count and the value is
// sum(w * p) / sum(w) (integer division), 0 when those weights sum to 0. `spare` (the image's size)
// holds the row-pass rows still needed by the column pass; its content is lost.
void separableBlur(unsigned char* image, unsigned char* spare, int width, int height, const std::int32_t* weights,
                   int taps);

}  // namespace oc::smooth
