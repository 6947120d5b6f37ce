// Plain versions of the region rules for the morphology tests: connected regions found by flood
// fill, and removeSmallRegions written directly from its rule.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "modules/blob/module_runner.h"

namespace oc::testing {

inline bool objectAt(const Pixels& image, int width, int x, int y) {
    const unsigned char* p = image.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    return (p[0] | p[1] | p[2]) != 0;
}

// Region number (from 1) of every pixel whose object state equals `objects`, 0 for the others.
inline std::vector<int> floodRegions(const Pixels& image, int width, int height, bool objects, bool fourConnected,
                                     int* regionCount = nullptr) {
    std::vector<int> region(static_cast<std::size_t>(width) * height, 0);
    int count = 0;
    std::vector<std::pair<int, int>> stack;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (region[static_cast<std::size_t>(y) * width + x] != 0 || objectAt(image, width, x, y) != objects) continue;
            ++count;
            stack.assign(1, {x, y});
            region[static_cast<std::size_t>(y) * width + x] = count;
            while (!stack.empty()) {
                const auto [cx, cy] = stack.back();
                stack.pop_back();
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        if ((dx == 0 && dy == 0) || (fourConnected && dx != 0 && dy != 0)) continue;
                        const int nx = cx + dx, ny = cy + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                        int& r = region[static_cast<std::size_t>(ny) * width + nx];
                        if (r != 0 || objectAt(image, width, nx, ny) != objects) continue;
                        r = count;
                        stack.push_back({nx, ny});
                    }
                }
            }
        }
    }
    if (regionCount != nullptr) *regionCount = count;
    return region;
}

struct RegionCase {
    bool objects;  // Clean: object regions; Fill: background regions
    long long limit;
    bool checkBorder;
    bool fourConnected;
    bool average;        // Fill with the shoreline average
    unsigned char value;  // the fill value otherwise
};

// The rule: regions not touching the border (unless checkBorder) with fewer pixels than the limit
// (any for 0) get the value, or the average of the non-region pixels met through the four sides of
// their pixels (each counted per contact), left alone when there are none.
inline Pixels plainRemoveSmallRegions(const Pixels& image, int width, int height, const RegionCase& c) {
    if (width <= 2 || height <= 2) return image;
    int count = 0;
    const std::vector<int> region = floodRegions(image, width, height, c.objects, c.fourConnected, &count);
    std::vector<long long> pixels(count + 1, 0);
    std::vector<bool> border(count + 1, false);
    std::vector<std::array<long long, 4>> shore(count + 1, {0, 0, 0, 0});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int r = region[static_cast<std::size_t>(y) * width + x];
            if (r == 0) continue;
            ++pixels[r];
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1) border[r] = true;
            const int dxs[4] = {-1, 1, 0, 0}, dys[4] = {0, 0, -1, 1};
            for (int k = 0; k < 4; ++k) {
                const int nx = x + dxs[k], ny = y + dys[k];
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                if (region[static_cast<std::size_t>(ny) * width + nx] != 0) continue;
                const unsigned char* p = image.data() + (static_cast<std::size_t>(ny) * width + nx) * 3;
                for (int b = 0; b < 3; ++b) shore[r][b] += p[b];
                ++shore[r][3];
            }
        }
    }
    Pixels out = image;
    for (std::size_t i = 0; i < region.size(); ++i) {
        const int r = region[i];
        if (r == 0 || (border[r] && !c.checkBorder) || (c.limit != 0 && pixels[r] >= c.limit)) continue;
        for (int b = 0; b < 3; ++b) {
            if (!c.average) {
                out[i * 3 + b] = c.value;
            } else if (shore[r][3] != 0) {
                out[i * 3 + b] = static_cast<unsigned char>(shore[r][b] / shore[r][3]);
            }
        }
    }
    return out;
}

// An image as rows of characters for readable comparisons: '.' black, '#' white, 'g' grey (128),
// another grey its own character, '?' any other colour.
inline std::vector<std::string> asRows(const Pixels& image, int width) {
    std::vector<std::string> rows;
    for (std::size_t at = 0; at < image.size(); at += static_cast<std::size_t>(width) * 3) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = image.data() + at + static_cast<std::size_t>(x) * 3;
            const bool grey = p[0] == p[1] && p[1] == p[2];
            row += !grey ? '?' : p[0] == 0 ? '.' : p[0] == 255 ? '#' : p[0] == 128 ? 'g' : static_cast<char>(p[0]);
        }
        rows.push_back(row);
    }
    return rows;
}

// Random objects in a few colours on black, about `percent` of the pixels.
inline Pixels randomObjects(int width, int height, unsigned seed, int percent) {
    Pixels image(static_cast<std::size_t>(width) * height * 3, 0);
    std::uint32_t state = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < image.size(); i += 3) {
        state = state * 1664525u + 1013904223u;
        if (static_cast<int>((state >> 8) % 100) >= percent) continue;
        image[i] = static_cast<unsigned char>(state >> 24);
        image[i + 1] = static_cast<unsigned char>(state >> 16);
        image[i + 2] = static_cast<unsigned char>(1 + (state >> 12) % 255);
    }
    return image;
}

// Black and white by byte 0 + byte 1 + byte 2 >= 3 x level.
inline Pixels thresholded(const std::vector<unsigned char>& pixels, int level) {
    Pixels image(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
        const bool white = pixels[i] + pixels[i + 1] + pixels[i + 2] >= 3 * level;
        image[i] = image[i + 1] = image[i + 2] = white ? 255 : 0;
    }
    return image;
}

}  // namespace oc::testing
