// The integer Gaussian kernel and the separable blur.
#include "modules/smooth/gaussian_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>

#include "modules/smooth/weighted_sums_avx2.h"
#include "platform/cpu_features.h"

namespace oc::smooth {

bool blursWith(float theta) { return std::isfinite(theta) && theta > 0.0f; }

namespace {

constexpr int kBytesPerPixel = 3;

// g(i) of the rule, in double precision; the centre alone when there is no blur.
double gaussianValue(int i, float theta) {
    if (!blursWith(theta)) return i == 0 ? 1.0 : 0.0;
    const double t = theta;
    return std::exp(-(i * i / (2.0 * t * t)) / (t * std::sqrt(2.0 * std::numbers::pi)));
}

// The taps of a window at one position of a line: `before` taps lie before the position.
struct Window {
    int taps, before;
    int after() const { return taps - 1 - before; }
};

// Position x of a line of `length` entries, `step` bytes apart, near an end of the line: only the
// taps inside the line count and the sum is divided by their weights.
unsigned char renormalisedValue(const unsigned char* line, int x, int length, std::ptrdiff_t step,
                                const std::int32_t* weights, Window window) {
    const int first = std::max(0, window.before - x);                         // first tap inside the line
    const int last = std::min(window.taps - 1, length - 1 - x + window.before);  // last tap inside the line
    std::int32_t sum = 0;
    std::int32_t weightSum = 0;
    for (int k = first; k <= last; ++k) {
        sum += weights[k] * line[(x - window.before + k) * step];
        weightSum += weights[k];
    }
    return static_cast<unsigned char>(weightSum == 0 ? 0 : sum / weightSum);
}

// out[i] = (sum over k of weights[k] * lines[k][i]) >> 10 for i in [0, count): whole windows, not
// renormalised. The plain path, which also finishes what the vector path leaves.
void weightedSumsPlain(const unsigned char* const* lines, unsigned char* out, std::size_t from, std::size_t count,
                       const std::int32_t* weights, int taps) {
    for (std::size_t i = from; i < count; ++i) {
        std::int32_t sum = 0;
        for (int k = 0; k < taps; ++k) sum += weights[k] * lines[k][i];
        out[i] = static_cast<unsigned char>(sum >> kWeightBits);
    }
}

// Weights of the rule are never negative and sum to at most 1024, so whole-window values fit a
// byte; the vector path relies on it.
bool sumsToAByte(const std::int32_t* weights, int taps) {
    std::int64_t total = 0;
    for (int k = 0; k < taps; ++k) {
        if (weights[k] < 0) return false;
        total += weights[k];
    }
    return total <= 1 << kWeightBits;
}

// A blur of the rows that keeps the row-blurred rows the column pass still needs in a ring.
class SeparableBlur {
public:
    SeparableBlur(const std::int32_t* weights, int taps, int width, int height, unsigned char* ring)
        : weights_(weights), window_{taps, taps / 2}, width_(width), height_(height),
          rowBytes_(static_cast<std::ptrdiff_t>(width) * kBytesPerPixel), ringRows_(std::min(taps, height)),
          ring_(ring), lines_(static_cast<std::size_t>(taps)) {
#if OCULANE_X86_KERNELS
        if (canUse(InstructionSet::kAvx2) && sumsToAByte(weights, taps)) vector_.emplace(weights, taps);
#endif
    }

    // Row y of the result needs rows y - before ... y + after of the row pass; rows are blurred
    // along the row into the ring as late as possible, so that row y may be overwritten in place.
    void apply(unsigned char* image) {
        int rowsBlurred = 0;
        for (int y = 0; y < height_; ++y) {
            for (const int last = std::min(height_ - 1, y + window_.after()); rowsBlurred <= last; ++rowsBlurred) {
                blurRow(image + rowsBlurred * rowBytes_, ringRow(rowsBlurred));
            }
            blurColumnsOfRow(y, image + y * rowBytes_);
        }
    }

private:
    // Whole-window sums of the lines_ over `count` outputs: the vector path where it may, the plain
    // rule for the rest.
    void weightedSums(unsigned char* out, std::size_t count) const {
        std::size_t done = 0;
#if OCULANE_X86_KERNELS
        if (vector_) done = vector_->apply(lines_.data(), out, count);
#endif
        weightedSumsPlain(lines_.data(), out, done, count, weights_, window_.taps);
    }

    unsigned char* ringRow(int y) const { return ring_ + (y % ringRows_) * rowBytes_; }

    // Along one row: the positions whose window lies inside the row as whole-window sums of bytes
    // three apart, the others renormalised.
    void blurRow(const unsigned char* in, unsigned char* out) {
        const int firstWhole = std::min(window_.before, width_);
        const int endWhole = std::max(firstWhole, width_ - window_.after());  // one past the last whole window
        for (int k = 0; k < window_.taps; ++k) {
            lines_[k] = in + static_cast<std::ptrdiff_t>(firstWhole - window_.before + k) * kBytesPerPixel;
        }
        if (endWhole > firstWhole) {
            weightedSums(out + static_cast<std::ptrdiff_t>(firstWhole) * kBytesPerPixel,
                         static_cast<std::size_t>(endWhole - firstWhole) * kBytesPerPixel);
        }
        for (int x = 0; x < firstWhole; ++x) renormalisePixel(in, out, x);
        for (int x = endWhole; x < width_; ++x) renormalisePixel(in, out, x);
    }

    void renormalisePixel(const unsigned char* in, unsigned char* out, int x) const {
        for (int byte = 0; byte < kBytesPerPixel; ++byte) {
            out[x * kBytesPerPixel + byte] = renormalisedValue(in + byte, x, width_, kBytesPerPixel, weights_, window_);
        }
    }

    // Along the columns for row y: whole windows as weighted sums of whole rows, windows cut by the
    // top or bottom divided by the weights of the rows inside.
    void blurColumnsOfRow(int y, unsigned char* out) {
        const int first = std::max(0, window_.before - y);
        const int last = std::min(window_.taps - 1, height_ - 1 - y + window_.before);
        for (int k = first; k <= last; ++k) lines_[k] = ringRow(y - window_.before + k);
        if (first == 0 && last == window_.taps - 1) {
            weightedSums(out, static_cast<std::size_t>(rowBytes_));
            return;
        }
        std::int32_t weightSum = 0;
        for (int k = first; k <= last; ++k) weightSum += weights_[k];
        for (std::ptrdiff_t i = 0; i < rowBytes_; ++i) {
            std::int32_t sum = 0;
            for (int k = first; k <= last; ++k) sum += weights_[k] * lines_[k][i];
            out[i] = static_cast<unsigned char>(weightSum == 0 ? 0 : sum / weightSum);
        }
    }

    const std::int32_t* weights_;
    Window window_;
    int width_, height_;
    std::ptrdiff_t rowBytes_;
    int ringRows_;  // enough for the rows of one window
    unsigned char* ring_;
    std::vector<const unsigned char*> lines_;  // the start of each tap's line for the sums
#if OCULANE_X86_KERNELS
    std::optional<WeightedSumsAvx2> vector_;
#endif
};

}  // namespace

std::vector<std::int32_t> gaussianWeights(int half, float theta) {
    std::vector<float> g;
    double total = 0.0;  // S
    for (int i = -half; i <= half; ++i) {
        g.push_back(static_cast<float>(gaussianValue(i, theta)));
        total += 255.0 * g.back();
    }
    std::vector<std::int32_t> weights;
    for (const float value : g) {
        weights.push_back(static_cast<std::int32_t>(value * (255.0 / total) * (1 << kWeightBits)));
    }
    return weights;
}

int tapsForSize(int size) { return std::clamp(size, kMinTaps - 1, kMaxTaps - 1) / 2 * 2 + 1; }

void GaussianKernel::prepare(int size, float theta) {
    const bool blur = blursWith(theta);
    const int taps = blur ? tapsForSize(size) : kMinTaps;
    const float key = blur ? theta : 0.0f;
    if (taps == this->taps() && key == theta_) return;
    weights_ = gaussianWeights(taps / 2, key);
    theta_ = key;
}

void separableBlur(unsigned char* image, unsigned char* spare, int width, int height, const std::int32_t* weights,
                   int taps) {
    if (width < 1 || height < 1) return;
    SeparableBlur(weights, taps, width, height, spare).apply(image);
}

}  // namespace oc::smooth
