#include "modules/smooth/box_filters.h"

#include <algorithm>
#include <cstddef>

namespace oc::smooth {

namespace {

constexpr int kBytesPerPixel = 3;

std::vector<Span> windowsAlong(int size, int n) {
    std::vector<Span> spans(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) spans[i] = windowAround(i, n, size);
    return spans;
}

// Where the extreme of one window is found after a van Herk / Gil-Werman pass: the line is cut
// into blocks of n entries; a prefix array holds the extreme from each block's start up to every
// entry, a suffix array the extreme from every entry to its block's end (or the line's end). The
// window's extreme combines two of them; `a` and `b` index the prefixes (0 ... size - 1) followed
// by the suffixes (size ... 2 size - 1).
struct Pick {
    int a, b;
};

// A window of at most n entries meets at most two blocks. Over two blocks it is the suffix at its
// first entry with the prefix at its last. Within one block it either starts at the block's start
// (the prefix at its last entry) or, being cut at the line's end, ends at the end of the last
// block (the suffix at its first entry).
std::vector<Pick> picksAlong(int size, int n) {
    std::vector<Pick> picks(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) {
        const Span w = windowAround(i, n, size);
        if (w.first / n != w.last / n) {
            picks[i] = {size + w.first, w.last};
        } else if (w.first % n == 0) {
            picks[i] = {w.last, w.last};
        } else {
            picks[i] = {size + w.first, size + w.first};
        }
    }
    return picks;
}

struct Larger {
    unsigned char operator()(unsigned char x, unsigned char y) const { return x > y ? x : y; }
};
struct Smaller {
    unsigned char operator()(unsigned char x, unsigned char y) const { return x < y ? x : y; }
};

// out = op(x, y) byte by byte over `bytes` bytes; `out` may be `x` or `y`.
template <class Op>
void combine(const unsigned char* x, const unsigned char* y, unsigned char* out, std::size_t bytes, Op op) {
    for (std::size_t k = 0; k < bytes; ++k) out[k] = op(x[k], y[k]);
}

// The extremes of the windows along a line of `size` entries of `entryBytes` contiguous bytes each
// (a pixel along a row, a whole row along the columns), byte by byte. `buffer` holds 2 x size
// entries; `out` may be `in`.
template <class Op>
void extremesAlongLine(const unsigned char* in, unsigned char* out, int size, std::size_t entryBytes, int n,
                       const std::vector<Pick>& picks, unsigned char* buffer, Op op) {
    unsigned char* prefix = buffer;
    unsigned char* suffix = buffer + static_cast<std::size_t>(size) * entryBytes;
    for (int i = 0; i < size; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * entryBytes;
        if (i % n == 0) {
            std::copy(in + at, in + at + entryBytes, prefix + at);
        } else {
            combine(prefix + at - entryBytes, in + at, prefix + at, entryBytes, op);
        }
    }
    for (int i = size - 1; i >= 0; --i) {
        const std::size_t at = static_cast<std::size_t>(i) * entryBytes;
        if (i % n == n - 1 || i == size - 1) {
            std::copy(in + at, in + at + entryBytes, suffix + at);
        } else {
            combine(suffix + at + entryBytes, in + at, suffix + at, entryBytes, op);
        }
    }
    for (int i = 0; i < size; ++i) {
        const Pick p = picks[i];
        combine(buffer + p.a * entryBytes, buffer + p.b * entryBytes, out + static_cast<std::size_t>(i) * entryBytes,
                entryBytes, op);
    }
}

template <class Op>
void alongRows(const unsigned char* source, unsigned char* target, int width, int height, int n,
               unsigned char* scratch, Op op) {
    const std::vector<Pick> picks = picksAlong(width, n);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * kBytesPerPixel;
    for (int y = 0; y < height; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * rowBytes;
        extremesAlongLine(source + at, target + at, width, kBytesPerPixel, n, picks, scratch, op);
    }
}

template <class Op>
void alongColumns(const unsigned char* source, unsigned char* target, int width, int height, int n,
                  unsigned char* scratch, Op op) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * kBytesPerPixel;
    extremesAlongLine(source, target, height, rowBytes, n, picksAlong(height, n), scratch, op);
}

template <class Op>
void extremeOfShape(const unsigned char* source, unsigned char* target, int width, int height, int n,
                    WindowShape shape, unsigned char* scratch, Op op) {
    switch (shape) {
        case WindowShape::kSquare:
            alongRows(source, target, width, height, n, scratch, op);
            alongColumns(target, target, width, height, n, scratch, op);
            break;
        case WindowShape::kHorizontal:
            alongRows(source, target, width, height, n, scratch, op);
            break;
        case WindowShape::kVertical:
            alongColumns(source, target, width, height, n, scratch, op);
            break;
    }
}

}  // namespace

Span windowAround(int i, int n, int size) {
    return {std::max(i - n / 2, 0), std::min(i + n - 1 - n / 2, size - 1)};
}

void BoxMeanFilter::apply(const unsigned char* source, unsigned char* target, int width, int height, int n) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * kBytesPerPixel;
    const std::vector<Span> columns = windowsAlong(width, n);
    columnSums_.assign(rowBytes, 0);
    prefix_.resize(rowBytes + kBytesPerPixel);
    Span summed{0, -1};  // the rows now in the column sums
    for (int y = 0; y < height; ++y) {
        const Span rows = windowAround(y, n, height);
        while (summed.last < rows.last) addRow(source + rowBytes * ++summed.last, 1u);
        while (summed.first < rows.first) addRow(source + rowBytes * summed.first++, ~0u);
        sumAlongRow();
        unsigned char* out = target + rowBytes * y;
        for (int x = 0; x < width; ++x, out += kBytesPerPixel) {
            const Span span = columns[x];
            const std::uint32_t divisor = static_cast<std::uint32_t>(span.count() * rows.count());
            const std::uint32_t* after = prefix_.data() + static_cast<std::size_t>(span.last + 1) * kBytesPerPixel;
            const std::uint32_t* before = prefix_.data() + static_cast<std::size_t>(span.first) * kBytesPerPixel;
            for (int c = 0; c < kBytesPerPixel; ++c) out[c] = static_cast<unsigned char>((after[c] - before[c]) / divisor);
        }
    }
}

// Adds (sign 1) or subtracts (sign ~0, i.e. -1 modulo 2^32) one row of bytes to the column sums.
void BoxMeanFilter::addRow(const unsigned char* row, std::uint32_t sign) {
    std::uint32_t* sums = columnSums_.data();
    for (std::size_t i = 0; i < columnSums_.size(); ++i) sums[i] += sign * row[i];
}

// prefix_ entry (x, c) holds the column sums of columns 0 ... x - 1 for byte c.
void BoxMeanFilter::sumAlongRow() {
    std::uint32_t* prefix = prefix_.data();
    std::fill(prefix, prefix + kBytesPerPixel, 0u);
    for (std::size_t i = 0; i < columnSums_.size(); ++i) prefix[i + kBytesPerPixel] = prefix[i] + columnSums_[i];
}

void slidingExtreme(Extreme extreme, const unsigned char* source, unsigned char* target, int width, int height,
                    int n, WindowShape shape, unsigned char* scratch) {
    if (extreme == Extreme::kMax) {
        extremeOfShape(source, target, width, height, n, shape, scratch, Larger{});
    } else {
        extremeOfShape(source, target, width, height, n, shape, scratch, Smaller{});
    }
}

}  // namespace oc::smooth
