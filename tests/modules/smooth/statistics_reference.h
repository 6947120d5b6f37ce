// The neighbourhood statistics written out plainly, pixel by pixel, visiting every pixel of every
// window: what Median, Mode, Bilateral, Kuwahara and Convolution_Filter must give, whatever their
// fast ways of getting there.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "modules/smooth/statistics_fixtures.h"

namespace oc::testing {

inline void copyPixel(Pixels& out, int width, int x, int y, const unsigned char* from) {
    std::memcpy(out.data() + (static_cast<std::size_t>(y) * width + x) * 3, from, 3);
}

inline int intensityOf(const unsigned char* p) { return p[0] + p[1] + p[2]; }

// Median of side n (already clamped); images of height 2 or less stay as they are.
inline Pixels plainMedian(const Pixels& image, int width, int height, int n) {
    if (height <= 2) return image;
    Pixels out(image.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::array<int, 766> counts{};
            std::array<const unsigned char*, 766> last{};
            int total = 0;
            const Window rows = windowOf(y, n, height), columns = windowOf(x, n, width);
            for (int v = rows.first; v <= rows.last; ++v) {
                for (int u = columns.first; u <= columns.last; ++u) {
                    const unsigned char* p = pixelPointer(image, width, u, v);
                    ++counts[intensityOf(p)];
                    last[intensityOf(p)] = p;
                    ++total;
                }
            }
            int running = 0;
            for (int s = 0; s < 766; ++s) {
                running += counts[s];
                if (running > total / 2) {
                    copyPixel(out, width, x, y, last[s]);
                    break;
                }
            }
        }
    }
    return out;
}

// Mode of side n (already clamped): the finest of the 5, 4, 3 and 2-bit keys that repeats in the
// window decides; the window pixel at which a key first reached the highest count gives the colour.
inline Pixels plainMode(const Pixels& image, int width, int height, int n) {
    Pixels out = image;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Window rows = windowOf(y, n, height), columns = windowOf(x, n, width);
            for (int bits : {5, 4, 3, 2}) {
                const int mask = (0xFF << (8 - bits)) & 0xFF;
                std::map<std::tuple<int, int, int>, int> counts;
                int highest = 1;
                const unsigned char* chosen = nullptr;
                for (int v = rows.first; v <= rows.last; ++v) {
                    for (int u = columns.first; u <= columns.last; ++u) {
                        const unsigned char* p = pixelPointer(image, width, u, v);
                        const int count = ++counts[{p[0] & mask, p[1] & mask, p[2] & mask}];
                        if (count > highest) {
                            highest = count;
                            chosen = p;
                        }
                    }
                }
                if (chosen != nullptr) {
                    copyPixel(out, width, x, y, chosen);
                    break;
                }
            }
        }
    }
    return out;
}

// Bilateral of side n and threshold t (already clamped): the mean, rounded down, of the window's
// values within t of the pixel's own, per byte.
inline Pixels plainBilateral(const Pixels& image, int width, int height, int n, int t) {
    Pixels out(image.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Window rows = windowOf(y, n, height), columns = windowOf(x, n, width);
            for (int c = 0; c < 3; ++c) {
                const int own = pixelPointer(image, width, x, y)[c];
                long sum = 0, count = 0;
                for (int v = rows.first; v <= rows.last; ++v) {
                    for (int u = columns.first; u <= columns.last; ++u) {
                        const int value = pixelPointer(image, width, u, v)[c];
                        if (std::abs(value - own) <= t) {
                            sum += value;
                            ++count;
                        }
                    }
                }
                out[(static_cast<std::size_t>(y) * width + x) * 3 + c] = static_cast<unsigned char>(sum / count);
            }
        }
    }
    return out;
}

// Kuwahara: pixels at least 3 from every edge take the 3 x 3 mean colour of the diagonal
// neighbour whose window has the smallest range of intensities (the first in row order on ties).
inline Pixels plainKuwahara(const Pixels& image, int width, int height) {
    Pixels out = image;
    const auto range = [&](int cx, int cy) {
        int lowest = 765, highest = 0;
        for (int v = cy - 1; v <= cy + 1; ++v) {
            for (int u = cx - 1; u <= cx + 1; ++u) {
                lowest = std::min(lowest, intensityOf(pixelPointer(image, width, u, v)));
                highest = std::max(highest, intensityOf(pixelPointer(image, width, u, v)));
            }
        }
        return highest - lowest;
    };
    for (int y = 3; y <= height - 4; ++y) {
        for (int x = 3; x <= width - 4; ++x) {
            int bestX = x - 1, bestY = y - 1;
            for (auto [dx, dy] : {std::pair{1, -1}, std::pair{-1, 1}, std::pair{1, 1}}) {
                if (range(x + dx, y + dy) < range(bestX, bestY)) {
                    bestX = x + dx;
                    bestY = y + dy;
                }
            }
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int v = bestY - 1; v <= bestY + 1; ++v) {
                    for (int u = bestX - 1; u <= bestX + 1; ++u) sum += pixelPointer(image, width, u, v)[c];
                }
                out[(static_cast<std::size_t>(y) * width + x) * 3 + c] = static_cast<unsigned char>(sum / 9);
            }
        }
    }
    return out;
}

struct ConvolutionSettings {
    int kernelWidth, kernelHeight;  // already clamped
    std::vector<int> weights;       // row by row
    std::int64_t factor;            // the factor used, not 0
    std::int64_t bias;
    bool greenOnly;
};

// Convolution: positions outside the image repeat the nearest edge pixel; the sum divided by the
// factor toward zero, plus the bias, clamped to 0 ... 255.
inline Pixels plainConvolution(const Pixels& image, int width, int height, const ConvolutionSettings& s) {
    Pixels out = image;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = s.greenOnly ? 1 : 0; c < (s.greenOnly ? 2 : 3); ++c) {
                std::int64_t sum = 0;
                for (int r = 0; r < s.kernelHeight; ++r) {
                    for (int k = 0; k < s.kernelWidth; ++k) {
                        const int u = std::clamp(x - s.kernelWidth / 2 + k, 0, width - 1);
                        const int v = std::clamp(y - s.kernelHeight / 2 + r, 0, height - 1);
                        sum += static_cast<std::int64_t>(s.weights[r * s.kernelWidth + k]) * pixelPointer(image, width, u, v)[c];
                    }
                }
                out[(static_cast<std::size_t>(y) * width + x) * 3 + c] =
                    static_cast<unsigned char>(std::clamp<std::int64_t>(sum / s.factor + s.bias, 0, 255));
            }
        }
    }
    return out;
}

}  // namespace oc::testing
