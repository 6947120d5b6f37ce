// The integer Gaussian kernel and the separable blur.
#include "modules/smooth/gaussian_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace oc::smooth {

bool blursWith(float theta) { return std::isfinite(theta) && theta > 0.0f; }

namespace {

// g(i) of the rule, in double precision; the centre alone when there is no blur.
double gaussianValue(int i, float theta) {
    if (!blursWith(theta)) return i == 0 ? 1.0 : 0.0;
    const double t = theta;
    return std::exp(-(i * i / (2.0 * t * t)) / (t * std::sqrt(2.0 * std::numbers::pi)));
}

// One line of `length` bytes, `step` bytes apart, from `in` to `out`.
void blurLine(const unsigned char* in, unsigned char* out, int length, std::ptrdiff_t step,
              const std::int32_t* weights, int taps) {
    const int before = taps / 2;
    for (int x = 0; x < length; ++x) {
        const int first = std::max(0, before - x);                   // first tap inside the line
        const int last = std::min(taps - 1, length - 1 - x + before);  // last tap inside the line
        std::int32_t sum = 0;
        std::int32_t weightSum = 0;
        for (int k = first; k <= last; ++k) {
            sum += weights[k] * in[(x - before + k) * step];
            weightSum += weights[k];
        }
        const bool wholeWindow = first == 0 && last == taps - 1;
        const std::int32_t value = wholeWindow ? sum >> kWeightBits : weightSum == 0 ? 0 : sum / weightSum;
        out[x * step] = static_cast<unsigned char>(value);
    }
}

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
    const std::ptrdiff_t rowBytes = static_cast<std::ptrdiff_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        for (int byte = 0; byte < 3; ++byte) {
            const std::ptrdiff_t start = y * rowBytes + byte;
            blurLine(image + start, spare + start, width, 3, weights, taps);
        }
    }
    for (std::ptrdiff_t column = 0; column < rowBytes; ++column) {
        blurLine(spare + column, image + column, height, rowBytes, weights, taps);
    }
}

}  // namespace oc::smooth
