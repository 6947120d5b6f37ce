// Plain versions of the edge-map rules, written pixel by pixel, that Canny, LoG_Edge, DoG_Edge and
// DoB_Edge are held to; and the images they are tried on.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "image/image_file.h"
#include "modules/blob/module_runner.h"
#include "modules/sample_photo.h"
#include "modules/smooth/gaussian_reference.h"
#include "platform/system.h"

namespace oc::testing {

inline std::size_t byteAt(int width, int x, int y, int byte) {
    return (static_cast<std::size_t>(y) * width + x) * 3 + byte;
}

inline Pixels randomPixels(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    Pixels image(static_cast<std::size_t>(width) * height * 3);
    for (unsigned char& b : image) b = static_cast<unsigned char>(random());
    return image;
}

// Random blobs of colour on a dark ground, blurred a little: images with real edges.
inline Pixels blobPixels(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    Pixels image(static_cast<std::size_t>(width) * height * 3, 20);
    for (int blob = 0; blob < 6; ++blob) {
        const int cx = static_cast<int>(random() % width), cy = static_cast<int>(random() % height);
        const int r = 2 + static_cast<int>(random() % 6);
        const unsigned char colour[3] = {static_cast<unsigned char>(random()), static_cast<unsigned char>(random()),
                                         static_cast<unsigned char>(random())};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                    for (int b = 0; b < 3; ++b) image[byteAt(width, x, y, b)] = colour[b];
    }
    for (unsigned char& b : image) b = static_cast<unsigned char>(std::clamp(b + static_cast<int>(random() % 9) - 4, 0, 255));
    return image;
}

// An edge map as text rows, first row in memory first: '#' white, '.' black, '?' anything else.
inline std::vector<std::string> whitePixels(const Pixels& image, int width, int height) {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixelAt(image, width, x, y);
            row += p == 0xFFFFFFu ? '#' : p == 0 ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// ---- Zero crossings ------------------------------------------------------------------------------

// 255 for an interior byte whose value is above 0 with an eight-neighbour below 0 at that byte.
inline Pixels referenceZeroCrossings(const std::vector<int>& values, int width, int height) {
    Pixels out(values.size(), 0);
    for (int y = 1; y < height - 1; ++y)
        for (int x = 1; x < width - 1; ++x)
            for (int b = 0; b < 3; ++b) {
                if (values[byteAt(width, x, y, b)] <= 0) continue;
                bool negative = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if ((dx != 0 || dy != 0) && values[byteAt(width, x + dx, y + dy, b)] < 0) negative = true;
                if (negative) out[byteAt(width, x, y, b)] = 255;
            }
    return out;
}

// ---- LoG_Edge --------------------------------------------------------------------------------

// The window side for a filter size: clamped to 3..31, an even size taking one more.
inline int logSide(int filterSize) { return std::clamp(filterSize, 3, 31) / 2 * 2 + 1; }

inline Pixels referenceLoG(const Pixels& image, int width, int height, int filterSize, float sigma) {
    if (sigma == 0.0f || !std::isfinite(sigma)) return Pixels(image.size(), 0);
    const int side = logSide(filterSize), half = side / 2;
    std::vector<float> kernel;
    const double s = sigma;
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx) {
            const double d2 = dx * dx + dy * dy;
            kernel.push_back(static_cast<float>(-1.0 / (std::numbers::pi * s * s * s * s) * (1.0 - d2 / (2 * s * s)) *
                                                std::exp(-d2 / (2 * s * s))));
        }
    std::vector<int> responses(image.size(), 0);
    for (int y = 0; y + side <= height; ++y)
        for (int x = 0; x + side <= width; ++x)
            for (int b = 0; b < 3; ++b) {
                float sum = 0.0f;
                for (int ky = 0; ky < side; ++ky)
                    for (int kx = 0; kx < side; ++kx) sum += kernel[ky * side + kx] * image[byteAt(width, x + kx, y + ky, b)];
                const int saturated = std::isnan(sum) ? 0 : sum >= 32767.0f ? 32767 : sum <= -32767.0f ? -32767 : static_cast<int>(sum);
                responses[byteAt(width, x, y, b)] = saturated;
            }
    return referenceZeroCrossings(responses, width, height);
}

// ---- DoG_Edge --------------------------------------------------------------------------------

// The shared Gaussian's weights for floor(taps / 2) each side, the first `taps` of them; the centre
// alone (1024) for a theta that is not a positive number.
inline std::vector<std::int32_t> truncatedWeights(int taps, double theta) {
    std::vector<std::int32_t> weights(2 * (taps / 2) + 1, 0);
    weights[taps / 2] = 1024;
    if (theta > 0.0 && std::isfinite(static_cast<float>(theta))) weights = referenceWeights(taps / 2, static_cast<float>(theta));
    weights.resize(taps);
    return weights;
}

inline Pixels referenceDoG(const Pixels& image, int width, int height, int taps1, double theta1, int taps2,
                           double theta2) {
    const Pixels first = referenceBlur(image, width, height, truncatedWeights(std::clamp(taps1, 3, 31), theta1));
    const Pixels second = referenceBlur(image, width, height, truncatedWeights(std::clamp(taps2, 3, 31), theta2));
    std::vector<int> differences(image.size());
    for (std::size_t i = 0; i < image.size(); ++i) differences[i] = first[i] - second[i];
    return referenceZeroCrossings(differences, width, height);
}

// ---- DoB_Edge --------------------------------------------------------------------------------

// The mean of the n x n box around (x, y): floor(n / 2) rows and columns before, the rest after;
// -1 when the box does not lie inside the image.
inline long boxMean(const Pixels& image, int width, int height, int x, int y, int byte, int n) {
    const int x0 = x - n / 2, y0 = y - n / 2, x1 = x0 + n - 1, y1 = y0 + n - 1;
    if (x0 < 0 || y0 < 0 || x1 >= width || y1 >= height) return -1;
    long sum = 0;
    for (int v = y0; v <= y1; ++v)
        for (int u = x0; u <= x1; ++u) sum += image[byteAt(width, u, v, byte)];
    return sum / (static_cast<long>(n) * n);
}

inline Pixels referenceDoB(const Pixels& image, int width, int height, int size1, int size2) {
    const int n1 = std::clamp(size1, 1, 1000), n2 = std::clamp(size2, 1, 1000);
    std::vector<int> signs(image.size(), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int b = 0; b < 3; ++b) {
                const long mean1 = boxMean(image, width, height, x, y, b, n1);
                const long mean2 = boxMean(image, width, height, x, y, b, n2);
                if (mean1 < 0 || mean2 < 0) continue;
                signs[byteAt(width, x, y, b)] = mean1 > mean2 ? 1 : mean1 < mean2 ? -1 : 0;
            }
    return referenceZeroCrossings(signs, width, height);
}

// ---- Canny -----------------------------------------------------------------------------------

// a - b of the byte with the largest absolute difference; byte 0 only when strictly larger than
// both others, byte 1 only when strictly larger than byte 2.
inline int referenceStrongest(const Pixels& image, int width, int ax, int ay, int bx, int by) {
    int d[3];
    for (int b = 0; b < 3; ++b) d[b] = image[byteAt(width, ax, ay, b)] - image[byteAt(width, bx, by, b)];
    if (std::abs(d[0]) > std::abs(d[1]) && std::abs(d[0]) > std::abs(d[2])) return d[0];
    if (std::abs(d[1]) > std::abs(d[2])) return d[1];
    return d[2];
}

// Canny on an image already blurred (or not): gradients, suppression with the first side along
// (gx, gy), classes, then every weak pixel connected to a strong one through weak pixels (found by
// a breadth-first flood, whose result does not depend on the order).
inline Pixels referenceCanny(const Pixels& image, int width, int height, long low, long high) {
    if (width < 3 || height < 3) return image;
    low = std::max(low, 0L);
    high = std::max(high, 0L);
    const auto at = [width](int x, int y) { return static_cast<std::size_t>(y) * width + x; };
    std::vector<int> gx(static_cast<std::size_t>(width) * height), gy(gx.size());
    std::vector<long> m(gx.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int west = x == 0 ? x : x - 1, east = x == width - 1 ? x : x + 1;
            const int north = y == 0 ? y : y - 1, south = y == height - 1 ? y : y + 1;
            gx[at(x, y)] = referenceStrongest(image, width, west, y, east, y);
            gy[at(x, y)] = referenceStrongest(image, width, x, north, x, south);
            m[at(x, y)] = static_cast<long>(gx[at(x, y)]) * gx[at(x, y)] + static_cast<long>(gy[at(x, y)]) * gy[at(x, y)];
        }
    std::vector<int> classes(gx.size(), 0);
    for (int y = 1; y < height - 1; ++y)
        for (int x = 1; x < width - 1; ++x) {
            const long own = m[at(x, y)];
            if (own == 0) continue;
            const int ax = std::abs(gx[at(x, y)]), ay = std::abs(gy[at(x, y)]);
            const int sx = gx[at(x, y)] < 0 ? -1 : 1, sy = gy[at(x, y)] < 0 ? -1 : 1;
            // Straight neighbour on the larger component's axis, diagonal neighbour, per side.
            const bool alongX = ax >= ay;
            const long major = alongX ? ax : ay, minor = alongX ? ay : ax;
            const auto side = [&](int s) {
                const long straight = alongX ? m[at(x + s * sx, y)] : m[at(x, y + s * sy)];
                const long diagonal = m[at(x + s * sx, y + s * sy)];
                return straight * (major - minor) + diagonal * minor;  // interpolated value times major
            };
            if (side(1) > own * major || side(-1) >= own * major) continue;
            if (own > high * high) classes[at(x, y)] = 1;
            else if (own > low * low) classes[at(x, y)] = 2;
        }
    Pixels out(image.size(), 0);
    std::deque<std::pair<int, int>> queue;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (classes[at(x, y)] == 1) queue.emplace_back(x, y);
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        for (int b = 0; b < 3; ++b) out[byteAt(width, x, y, b)] = 255;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (classes[at(x + dx, y + dy)] == 2) {
                    classes[at(x + dx, y + dy)] = 3;
                    queue.emplace_back(x + dx, y + dy);
                }
    }
    return out;
}

// The blur Canny applies for theta: 2r + 1 taps, r = trunc(theta * 2.5 + 0.5) at most 100; none
// for r = 0 or a theta that is not a positive number.
inline Pixels referenceCannyBlur(const Pixels& image, int width, int height, double theta) {
    if (!(theta > 0.0) || !std::isfinite(theta)) return image;
    const int reach = static_cast<int>(std::min(std::trunc(theta * 2.5 + 0.5), 100.0));
    return reach == 0 ? image : referenceBlur(image, width, height, referenceWeights(reach, theta));
}

}  // namespace oc::testing
