// What the box statistics modules share: the placement of a window, box means from running sums,
// and the sliding maximum and minimum (by doubling spans), all per byte of 3-byte pixels.
//
// The window of side n around position i covers i - floor(n / 2) ... i + n - 1 - floor(n / 2):
// centred for odd n, one more position before i than after it for even n. Windows are cut at the
// image edges: only the pixels inside the image count.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/catalog_text.h"

namespace oc::smooth {

// Sides the box statistics accept for their window.
constexpr IntRange kWindowSideRange{2, 100};

// The positions first ... last (both included) of a window along one line.
struct Span {
    int first, last;
    int count() const { return last - first + 1; }
};

// The window of side n around position i on a line of `size` positions, cut to the line.
Span windowAround(int i, int n, int size);

// Box means per byte: the floor of the window's sum divided by the number of pixels inside it, for
// sides n of 1 ... 4096 (so that the sum of a window fits 32 bits).
// Keeps its running column sums between calls.
class BoxMeanFilter {
public:
    // Writes the means of `source` into `target` (both width x height x 3 bytes, distinct).
    void apply(const unsigned char* source, unsigned char* target, int width, int height, int n);

private:
    // Windows up to this side add their column sums one by one; wider ones take differences of
    // running sums along the row.
    static constexpr int kLargestDirectSide = 8;

    void updateColumnSums(const unsigned char* added, const unsigned char* taken);
    void sumAlongRow();
    void writeCutWindow(unsigned char* out, int x, Span columns, int rowCount) const;
    void writeWholeWindows(unsigned char* out, int firstWhole, int endWhole, int before, int n, int rowCount) const;

    std::vector<std::uint32_t> columnSums_;  // per column and byte, over the rows of the current windows
    std::vector<std::uint32_t> prefix_;      // running sums of columnSums_ along the row (wide windows)
    bool fromPrefix_ = false;                // whether the current side uses prefix_
};

enum class Extreme { kMax, kMin };
enum class WindowShape { kSquare = 0, kHorizontal = 1, kVertical = 2 };

// Writes into `target` the largest or smallest value per byte of every window of side n: a square
// window (a pass along rows, then one along columns), or a horizontal or vertical line of n pixels.
// `target` may be `source`. Work per byte grows with log2(n); `scratch` holds width x height x
// pixelBytes bytes. Pixels are 3 bytes, or `pixelBytes` (1 for a mask of one byte per pixel).
void slidingExtreme(Extreme extreme, const unsigned char* source, unsigned char* target, int width, int height,
                    int n, WindowShape shape, unsigned char* scratch, int pixelBytes = 3);

}  // namespace oc::smooth
