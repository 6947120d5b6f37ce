// Plain versions of the Gaussian weight rule and of the separable blur, written pixel by pixel,
// that the kernel and the module are held to.
#pragma once
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace oc::testing {

// The weights of 2 * half + 1 taps: g(i) = exp(-(i^2 / (2 theta^2)) / (theta sqrt(2 pi))) in double,
// kept as float; S = sum of 255 g(i); w(i) = trunc(g(i) * (255 / S) * 1024).
inline std::vector<std::int32_t> referenceWeights(int half, double theta) {
    std::vector<float> g;
    double total = 0.0;
    for (int i = -half; i <= half; ++i) {
        const double exponent = -(double(i) * i / (2.0 * theta * theta)) / (theta * std::sqrt(2.0 * std::numbers::pi));
        g.push_back(static_cast<float>(std::exp(exponent)));
        total += 255.0 * g.back();
    }
    std::vector<std::int32_t> weights;
    for (const float value : g) weights.push_back(static_cast<std::int32_t>(std::trunc(value * (255.0 / total) * 1024.0)));
    return weights;
}

// One output byte of a line pass: `at(j)` reads position j of the line; the window has
// weights.size() / 2 taps before the position.
template <typename Read>
int referenceTap(const std::vector<std::int32_t>& weights, int position, int length, Read at) {
    const int taps = static_cast<int>(weights.size());
    const int before = taps / 2;
    int sum = 0, weightSum = 0;
    bool whole = true;
    for (int k = 0; k < taps; ++k) {
        const int j = position - before + k;
        if (j < 0 || j >= length) {
            whole = false;
            continue;
        }
        sum += weights[k] * at(j);
        weightSum += weights[k];
    }
    if (whole) return sum / 1024;  // sums are never negative, so this is the shift by 10
    return weightSum == 0 ? 0 : sum / weightSum;
}

// The blur of a width x height image of 3-byte pixels: rows into an 8-bit intermediate, then columns.
inline std::vector<unsigned char> referenceBlur(const std::vector<unsigned char>& image, int width, int height,
                                                const std::vector<std::int32_t>& weights) {
    auto index = [width](int x, int y, int byte) { return (static_cast<std::size_t>(y) * width + x) * 3 + byte; };
    std::vector<unsigned char> rows(image.size()), result(image.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int b = 0; b < 3; ++b)
                rows[index(x, y, b)] = static_cast<unsigned char>(
                    referenceTap(weights, x, width, [&](int j) { return image[index(j, y, b)]; }));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int b = 0; b < 3; ++b)
                result[index(x, y, b)] = static_cast<unsigned char>(
                    referenceTap(weights, y, height, [&](int j) { return rows[index(x, j, b)]; }));
    return result;
}

}  // namespace oc::testing
