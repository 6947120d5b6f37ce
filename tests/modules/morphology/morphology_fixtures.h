// Helpers of the morphology tests: the object rule on test images, chamfer distances found by a
// shortest-path search over a shape's steps, and random images of blobs.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <queue>
#include <random>
#include <vector>

#include "modules/blob/module_runner.h"

namespace oc::testing {

inline bool objectAt(const Pixels& image, int width, int x, int y) { return pixelAt(image, width, x, y) != 0; }

struct Move {
    int dx, dy, weight;
};

// Every step of a chamfer shape (axial, diagonal, knight's), both ways: weights per shape index.
inline std::vector<Move> shapeMoves(int shape) {
    static constexpr std::array<std::array<int, 3>, 5> kWeights = {{{1, 1, 0}, {1, 2, 0}, {3, 4, 0}, {5, 7, 0}, {5, 7, 11}}};
    const auto& w = kWeights[shape];
    std::vector<Move> moves;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int a = std::abs(dx), b = std::abs(dy);
            if (a + b == 1) moves.push_back({dx, dy, w[0]});
            if (a == 1 && b == 1) moves.push_back({dx, dy, w[1]});
            if (a + b == 3 && a != 0 && b != 0 && w[2] != 0) moves.push_back({dx, dy, w[2]});
        }
    }
    return moves;
}

// Distances from the pixels where `source` holds to every pixel, over moves that stay in the image
// (Dijkstra's search).
inline std::vector<int> shortestPaths(int width, int height, const std::vector<Move>& moves,
                                      const std::function<bool(int, int)>& source) {
    const int far = 1 << 30;
    std::vector<int> distance(static_cast<std::size_t>(width) * height, far);
    using Entry = std::pair<int, int>;  // distance, pixel
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!source(x, y)) continue;
            distance[y * width + x] = 0;
            queue.push({0, y * width + x});
        }
    }
    while (!queue.empty()) {
        const auto [d, at] = queue.top();
        queue.pop();
        if (d > distance[at]) continue;
        for (const Move& m : moves) {
            const int x = at % width + m.dx, y = at / width + m.dy;
            if (x < 0 || y < 0 || x >= width || y >= height) continue;
            if (d + m.weight < distance[y * width + x]) {
                distance[y * width + x] = d + m.weight;
                queue.push({d + m.weight, y * width + x});
            }
        }
    }
    return distance;
}

// Black images with random rectangles of a few colours (touching the edges too).
inline Pixels blobImage(int width, int height, unsigned seed, int blobs, bool coloured) {
    std::mt19937 random(seed);
    Pixels image(static_cast<std::size_t>(width) * height * 3, 0);
    for (int b = 0; b < blobs; ++b) {
        const int x0 = static_cast<int>(random() % width), y0 = static_cast<int>(random() % height);
        const int w = 1 + static_cast<int>(random() % 12), h = 1 + static_cast<int>(random() % 12);
        const unsigned char c0 = coloured ? static_cast<unsigned char>(random() % 2 * 200) : 255;
        const unsigned char c1 = coloured ? static_cast<unsigned char>(random() % 2 * 120) : 255;
        const unsigned char c2 = coloured ? static_cast<unsigned char>(60 + random() % 2 * 100) : 255;
        for (int y = y0; y < std::min(height, y0 + h); ++y) {
            for (int x = x0; x < std::min(width, x0 + w); ++x) setPixel(image, width, x, y, c0, c1, c2);
        }
    }
    return image;
}

}  // namespace oc::testing
