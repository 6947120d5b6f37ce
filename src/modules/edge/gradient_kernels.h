// What the gradient edge modules share. Each copies the image into the spare image, reads the
// 3 x 3 neighbourhood of every byte from the copy (the neighbours at the same byte position, 3
// bytes to either side and one row before and after in memory) and writes its result into the
// image, clamped to 0 ... 255; the pixels it does not compute are made black or kept as they were.
#pragma once
#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// The neighbourhoods of 16 consecutive bytes of the copy, one register per neighbour.
struct Block {
    __m128i nw, n, ne, w, c, e, sw, s, se;
};

inline __m128i loadBytes(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

inline Block loadBlock(const unsigned char* centre, std::ptrdiff_t rowBytes) {
    const unsigned char* above = centre - rowBytes;
    const unsigned char* below = centre + rowBytes;
    return {loadBytes(above - 3),  loadBytes(above),     loadBytes(above + 3), loadBytes(centre - 3), loadBytes(centre),
            loadBytes(centre + 3), loadBytes(below - 3), loadBytes(below),     loadBytes(below + 3)};
}
#endif

// Every byte of `area` becomes clampToByte(rule(Neighbours)). A rule that also has
// block(const Block&), giving the 16 clamped results of 16 bytes at once, is used for whole blocks
// of each row where SSE2 is there (it is on every x86-64), the byte rule for the rest. Block rules
// are for areas of pixels with eight neighbours: a block loads all of them.
template <class Rule>
void writeEachByte(const unsigned char* copy, unsigned char* image, int width, Area area, const Rule& rule) {
    const std::ptrdiff_t rowBytes = std::ptrdiff_t{width} * 3;
    forEachRow(width, area, [&](std::ptrdiff_t first, std::ptrdiff_t end) {
        std::ptrdiff_t i = first;
#if defined(__SSE2__)
        if constexpr (requires(const Block& block) { rule.block(block); }) {
            for (; i + 16 <= end; i += 16) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(image + i), rule.block(loadBlock(copy + i, rowBytes)));
            }
        }
#endif
        for (; i < end; ++i) image[i] = clampToByte(rule(Neighbours(copy + i, rowBytes)));
    });
}

// The whole work of a module: copies the image into `spare`, lets write(copy) fill `area` of the
// image, and treats the other pixels by `frame`. Images without pixels are left alone.
template <class Write>
void applyToArea(unsigned char* image, unsigned char* spare, int width, int height, Area area, Frame frame,
                 Write write) {
    if (width < 1 || height < 1) return;
    copyImage(image, spare, width, height);
    write(static_cast<const unsigned char*>(spare));
    if (frame == Frame::kBlack) clearOutside(image, width, height, area);
}

// The same for a module whose bytes each follow one rule over their own neighbours (writeEachByte).
template <class Rule>
void applyByteRule(unsigned char* image, unsigned char* spare, int width, int height, Area area, Frame frame,
                   const Rule& rule) {
    applyToArea(image, spare, width, height, area, frame,
                [&](const unsigned char* copy) { writeEachByte(copy, image, width, area, rule); });
}

// The same for a rule that looks at the three bytes of a pixel together: rule(neighbours of
// bytes 0, 1 and 2, out) writes the three bytes of every pixel of `area`.
template <class Rule>
void applyPixelRule(unsigned char* image, unsigned char* spare, int width, int height, Area area, Frame frame,
                    Rule rule) {
    applyToArea(image, spare, width, height, area, frame, [&](const unsigned char* copy) {
        const std::ptrdiff_t rowBytes = std::ptrdiff_t{width} * 3;
        forEachRow(width, area, [&](std::ptrdiff_t first, std::ptrdiff_t end) {
            for (std::ptrdiff_t i = first; i < end; i += 3) {
                const Neighbours bytes[3] = {{copy + i, rowBytes}, {copy + i + 1, rowBytes}, {copy + i + 2, rowBytes}};
                rule(bytes, image + i);
            }
        });
    });
}

}  // namespace oc::edge
