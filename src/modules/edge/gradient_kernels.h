// What the gradient edge modules share. Each copies the image into the spare image, reads the
// 3 x 3 neighbourhood of every byte from the copy (the neighbours at the same byte position, 3
// bytes to either side and one row before and after in memory) and writes its result into the
// image, clamped to 0 ... 255; the pixels it does not compute are made black or kept as they were.
#pragma once
#include <algorithm>
#include <cstddef>

namespace oc::edge {

// One byte of the copy with its eight neighbours at the same byte position. N, NE and NW lie in
// the previous row in memory.
class Neighbours {
public:
    Neighbours(const unsigned char* centre, std::ptrdiff_t rowBytes) : c_(centre), row_(rowBytes) {}

    int nw() const { return c_[-row_ - 3]; }
    int n() const { return c_[-row_]; }
    int ne() const { return c_[-row_ + 3]; }
    int w() const { return c_[-3]; }
    int c() const { return c_[0]; }
    int e() const { return c_[3]; }
    int sw() const { return c_[row_ - 3]; }
    int s() const { return c_[row_]; }
    int se() const { return c_[row_ + 3]; }

private:
    const unsigned char* c_;
    std::ptrdiff_t row_;
};

inline unsigned char clampToByte(int value) { return static_cast<unsigned char>(std::clamp(value, 0, 255)); }

// The pixels a module computes: columns firstX ... lastX and rows firstY ... lastY, both included.
// Empty when the image is too small to hold any.
struct Area {
    int firstX, lastX, firstY, lastY;
    bool empty() const { return firstX > lastX || firstY > lastY; }
};

// The pixels that have all eight neighbours.
inline Area interior(int width, int height) { return {1, width - 2, 1, height - 2}; }

// The pixels that have a right and a lower neighbour.
inline Area upperLeft(int width, int height) { return {0, width - 2, 0, height - 2}; }

// What becomes of the pixels outside the computed area.
enum class Frame { kBlack, kKeep };

// Copies the image into `copy`, where the modules read the neighbourhoods. Nothing for an empty image.
void copyImage(const unsigned char* image, unsigned char* copy, int width, int height);

// Makes every pixel outside `area` black.
void clearOutside(unsigned char* image, int width, int height, Area area);

// Calls visit(first, end) with the byte offsets [first, end) of each row of `area`, first row first.
template <class Visit>
void forEachRow(int width, Area area, Visit visit) {
    if (area.empty()) return;
    const std::ptrdiff_t rowBytes = std::ptrdiff_t{width} * 3;
    for (std::ptrdiff_t y = area.firstY; y <= area.lastY; ++y) {
        visit(y * rowBytes + std::ptrdiff_t{area.firstX} * 3, y * rowBytes + (std::ptrdiff_t{area.lastX} + 1) * 3);
    }
}

// Calls visit(offset) for every byte of every pixel of `area`.
template <class Visit>
void forEachByte(int width, Area area, Visit visit) {
    forEachRow(width, area, [&](std::ptrdiff_t first, std::ptrdiff_t end) {
        for (std::ptrdiff_t i = first; i < end; ++i) visit(i);
    });
}

// The whole work of a module that looks at the three bytes of a pixel together: rule(neighbours
// of bytes 0, 1 and 2, out) writes the three bytes of every pixel of `area`; the other pixels are
// treated by `frame`. Images without pixels are left alone.
template <class Rule>
void applyPixelRule(unsigned char* image, unsigned char* spare, int width, int height, Area area, Frame frame,
                    Rule rule) {
    if (width < 1 || height < 1) return;
    copyImage(image, spare, width, height);
    const std::ptrdiff_t rowBytes = std::ptrdiff_t{width} * 3;
    forEachRow(width, area, [&](std::ptrdiff_t first, std::ptrdiff_t end) {
        for (std::ptrdiff_t i = first; i < end; i += 3) {
            const Neighbours bytes[3] = {{spare + i, rowBytes}, {spare + i + 1, rowBytes}, {spare + i + 2, rowBytes}};
            rule(bytes, image + i);
        }
    });
    if (frame == Frame::kBlack) clearOutside(image, width, height, area);
}

// The same for a module whose bytes each follow one rule over their own neighbours: every byte of
// `area` becomes clampToByte(rule(Neighbours)).
template <class Rule>
void applyByteRule(unsigned char* image, unsigned char* spare, int width, int height, Area area, Frame frame,
                   Rule rule) {
    applyPixelRule(image, spare, width, height, area, frame, [&](const Neighbours* bytes, unsigned char* out) {
        for (int b = 0; b < 3; ++b) out[b] = clampToByte(rule(bytes[b]));
    });
}

}  // namespace oc::edge
