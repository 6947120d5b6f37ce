#include "modules/smooth/box_filters.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "modules/smooth/box_means_avx2.h"
#include "modules/smooth/extremes_avx2.h"
#include "platform/cpu_features.h"

namespace oc::smooth {

namespace {

constexpr int kBytesPerPixel = 3;

std::uint32_t windowSum(const WindowSumTerms& terms, std::size_t i) {
    std::uint32_t sum = 0;
    for (int t = 0; t < terms.addedCount; ++t) sum += terms.added[t][i];
    if (terms.taken != nullptr) sum -= terms.taken[i];
    return sum;
}

// Windows of up to this many pixels divide by a reciprocal (below).
constexpr int kLargestReciprocalDivisor = 10000;

// out[i] = the floor of (window sum i) / divisor for i in [0, count). Up to 10000 pixels the floor
// is taken as (sum + 0.5) times the single-precision reciprocal, truncated: for sums up to
// 256 x divisor the product lies at least 0.5 / divisor from the next integer while its rounding
// error stays below 0.31 / 10000, so it is exact and vectorises. Larger windows divide exactly.
void windowMeans(const WindowSumTerms& terms, unsigned char* out, std::size_t count, int divisor) {
    if (divisor > kLargestReciprocalDivisor) {
        const auto exactDivisor = static_cast<std::uint32_t>(divisor);
        for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<unsigned char>(windowSum(terms, i) / exactDivisor);
        return;
    }
    const float reciprocal = 1.0f / static_cast<float>(divisor);
    std::size_t i = 0;
#if OCULANE_X86_KERNELS
    if (canUse(InstructionSet::kAvx2)) i = windowMeansAvx2(terms, out, count, reciprocal);
#endif
    for (; i < count; ++i) {
        const float scaled = (static_cast<float>(static_cast<std::int32_t>(windowSum(terms, i))) + 0.5f) * reciprocal;
        out[i] = static_cast<unsigned char>(static_cast<std::int32_t>(scaled));
    }
}

// The byte-wise extremes, with their vector kernels where the processor has them.
struct Larger {
    unsigned char operator()(unsigned char x, unsigned char y) const { return x > y ? x : y; }
#if OCULANE_X86_KERNELS
    static constexpr auto kVector = largerBytesAvx2;
#endif
};
struct Smaller {
    unsigned char operator()(unsigned char x, unsigned char y) const { return x < y ? x : y; }
#if OCULANE_X86_KERNELS
    static constexpr auto kVector = smallerBytesAvx2;
#endif
};

// out[k] = op(x[k], y[k]) over `bytes` bytes; `out` may be `x`. Runs of a vector or more go to the
// vector kernel when it may be used; the plain loop does the rest.
template <class Op>
void combine(const unsigned char* x, const unsigned char* y, unsigned char* out, std::size_t bytes, Op op) {
    std::size_t k = 0;
#if OCULANE_X86_KERNELS
    if (bytes >= 32 && canUse(InstructionSet::kAvx2)) k = Op::kVector(x, y, out, bytes);
#endif
    for (; k < bytes; ++k) out[k] = op(x[k], y[k]);
}

// Columns are worked in stripes of this many bytes, so that a stripe of every row stays in cache.
constexpr std::size_t kStripeBytes = 256;

// Entries of a line, `entryBytes` bytes each, the entry i at i * stride bytes from `at`.
struct Entries {
    const unsigned char* at;
    std::size_t stride;
    const unsigned char* operator[](int i) const { return at + static_cast<std::size_t>(i) * stride; }
};

// out entry k = op(x entry k, y entry k) byte by byte for `count` entries: one run over all their
// bytes where every line holds its entries one after another.
template <class Op>
void combineEntries(Entries x, Entries y, unsigned char* out, std::size_t outStride, int count,
                    std::size_t entryBytes, Op op) {
    if (count <= 0) return;
    if (x.stride == entryBytes && y.stride == entryBytes && outStride == entryBytes) {
        combine(x.at, y.at, out, static_cast<std::size_t>(count) * entryBytes, op);
        return;
    }
    for (int k = 0; k < count; ++k) {
        combine(x[k], y[k], out + static_cast<std::size_t>(k) * outStride, entryBytes, op);
    }
}

// The extremes of the windows of side n along a line of `count` entries of `entryBytes` bytes each
// (a pixel along a row, a stripe of a row along the columns), byte by byte, written to entry x of
// `out` at x * outStride bytes; `out` may hold `in`. The extremes come by doubling into `line`
// (count x entryBytes bytes): after the passes, entry i of `line` holds the extreme of entries
// i ... i + span - 1 (cut at the line's end), span being the largest power of two not above n. A
// window of c entries, c <= n < 2 span, is then the extreme of the span at its first entry and the
// span ending at its last entry (the first one alone when c < span, which happens only where the
// line's end cuts the window). Windows cut by the line's start take a running extreme of `in`.
template <class Op>
void extremesAlongLine(Entries in, int count, std::size_t entryBytes, int n, unsigned char* line,
                       unsigned char* out, std::size_t outStride, Op op) {
    const int before = n / 2;
    const int after = n - 1 - before;
    const Entries doubled{line, entryBytes};
    auto outEntry = [&](int x) { return out + static_cast<std::size_t>(x) * outStride; };

    // The first doubling reads `in`; the last entry, with no partner, is copied.
    if (count > 1) combineEntries(in, Entries{in[1], in.stride}, line, entryBytes, count - 1, entryBytes, op);
    std::copy(in[count - 1], in[count - 1] + entryBytes, line + static_cast<std::size_t>(count - 1) * entryBytes);
    int span = 2;
    for (; span * 2 <= n; span *= 2) {
        if (count > span) {
            combineEntries(doubled, Entries{doubled[span], entryBytes}, line, entryBytes, count - span, entryBytes, op);
        }
    }

    const int startCut = std::min(before, count);  // entries whose window starts at entry 0
    std::array<unsigned char, kStripeBytes> running;  // entries are at most a stripe wide
    std::copy(in[0], in[0] + entryBytes, running.data());
    for (int x = 0, last = 0; x < startCut; ++x) {
        for (const int windowLast = std::min(x + after, count - 1); last < windowLast; ++last) {
            combine(running.data(), in[last + 1], running.data(), entryBytes, op);
        }
        std::copy(running.data(), running.data() + entryBytes, outEntry(x));
    }
    const int wholeEnd = std::max(startCut, count - after);  // one past the last window cut by nothing
    if (wholeEnd > startCut) {
        combineEntries(Entries{doubled[startCut - before], entryBytes},
                       Entries{doubled[startCut - before + n - span], entryBytes}, outEntry(startCut), outStride,
                       wholeEnd - startCut, entryBytes, op);
    }
    for (int x = wholeEnd; x < count; ++x) {
        const int first = x - before;
        combine(doubled[first], doubled[std::max(first, count - span)], outEntry(x), entryBytes, op);
    }
}

template <class Op>
void alongRows(const unsigned char* source, unsigned char* target, int width, int height, int n, int pixelBytes,
               unsigned char* scratch, Op op) {
    const std::size_t entryBytes = static_cast<std::size_t>(pixelBytes);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * entryBytes;
    for (int y = 0; y < height; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * rowBytes;
        extremesAlongLine(Entries{source + at, entryBytes}, width, entryBytes, n, scratch, target + at, entryBytes, op);
    }
}

template <class Op>
void alongColumns(const unsigned char* source, unsigned char* target, int width, int height, int n, int pixelBytes,
                  unsigned char* scratch, Op op) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * pixelBytes;
    for (std::size_t stripe = 0; stripe < rowBytes; stripe += kStripeBytes) {
        extremesAlongLine(Entries{source + stripe, rowBytes}, height, std::min(kStripeBytes, rowBytes - stripe), n,
                          scratch, target + stripe, rowBytes, op);
    }
}

template <class Op>
void extremeOfShape(const unsigned char* source, unsigned char* target, int width, int height, int n,
                    WindowShape shape, int pixelBytes, unsigned char* scratch, Op op) {
    switch (shape) {
        case WindowShape::kSquare:
            alongRows(source, target, width, height, n, pixelBytes, scratch, op);
            alongColumns(target, target, width, height, n, pixelBytes, scratch, op);
            break;
        case WindowShape::kHorizontal:
            alongRows(source, target, width, height, n, pixelBytes, scratch, op);
            break;
        case WindowShape::kVertical:
            alongColumns(source, target, width, height, n, pixelBytes, scratch, op);
            break;
    }
}

}  // namespace

Span windowAround(int i, int n, int size) {
    return {std::max(i - n / 2, 0), std::min(i + n - 1 - n / 2, size - 1)};
}

void BoxMeanFilter::apply(const unsigned char* source, unsigned char* target, int width, int height, int n) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * kBytesPerPixel;
    columnSums_.assign(rowBytes, 0);
    fromPrefix_ = n > kLargestDirectSide;
    if (fromPrefix_) prefix_.resize(rowBytes + kBytesPerPixel);
    const int before = n / 2;
    const int after = n - 1 - before;
    const int firstWhole = std::min(before, width);           // the first column whose window is whole
    const int endWhole = std::max(firstWhole, width - after);  // one past the last such column
    Span summed{0, -1};  // the rows now in the column sums
    for (int y = 0; y < height; ++y) {
        const Span rows = windowAround(y, n, height);
        while (summed.last < rows.last || summed.first < rows.first) {
            const unsigned char* added = summed.last < rows.last ? source + rowBytes * ++summed.last : nullptr;
            const unsigned char* taken = summed.first < rows.first ? source + rowBytes * summed.first++ : nullptr;
            updateColumnSums(added, taken);
        }
        if (fromPrefix_) sumAlongRow();
        unsigned char* out = target + rowBytes * y;
        for (int x = 0; x < firstWhole; ++x) writeCutWindow(out, x, windowAround(x, n, width), rows.count());
        for (int x = endWhole; x < width; ++x) writeCutWindow(out, x, windowAround(x, n, width), rows.count());
        if (endWhole > firstWhole) writeWholeWindows(out, firstWhole, endWhole, before, n, rows.count());
    }
}

// Adds the row `added` to the column sums and takes the row `taken` from them, in one pass (either
// may be null). The sums wrap modulo 2^32 on the way, which leaves the same totals.
void BoxMeanFilter::updateColumnSums(const unsigned char* added, const unsigned char* taken) {
    std::uint32_t* sums = columnSums_.data();
    std::size_t i = 0;
#if OCULANE_X86_KERNELS
    if (canUse(InstructionSet::kAvx2)) i = updateColumnSumsAvx2(sums, added, taken, columnSums_.size());
#endif
    if (added != nullptr) {
        for (std::size_t k = i; k < columnSums_.size(); ++k) sums[k] += added[k];
    }
    if (taken != nullptr) {
        for (std::size_t k = i; k < columnSums_.size(); ++k) sums[k] -= taken[k];
    }
}

// prefix_ entry (x, c) holds the column sums of columns 0 ... x - 1 for byte c; the three running
// totals stay in registers.
void BoxMeanFilter::sumAlongRow() {
    std::uint32_t* prefix = prefix_.data();
    const std::uint32_t* sums = columnSums_.data();
    const std::size_t pixels = columnSums_.size() / kBytesPerPixel;
    std::size_t x = 0;
    prefix[0] = prefix[1] = prefix[2] = 0;
#if OCULANE_X86_KERNELS
    if (canUse(InstructionSet::kAvx2)) x = prefixAlongRowAvx2(sums, prefix, pixels);
#endif
    std::uint32_t b0 = prefix[x * kBytesPerPixel], b1 = prefix[x * kBytesPerPixel + 1], b2 = prefix[x * kBytesPerPixel + 2];
    for (std::size_t i = x * kBytesPerPixel; i < columnSums_.size(); i += kBytesPerPixel) {
        prefix[i + 3] = b0 += sums[i];
        prefix[i + 4] = b1 += sums[i + 1];
        prefix[i + 5] = b2 += sums[i + 2];
    }
}

// A column whose window is cut by the left or right edge: its own pixel count, exact division.
void BoxMeanFilter::writeCutWindow(unsigned char* out, int x, Span columns, int rowCount) const {
    const std::uint32_t divisor = static_cast<std::uint32_t>(columns.count() * rowCount);
    for (int c = 0; c < kBytesPerPixel; ++c) {
        std::uint32_t sum = 0;
        if (fromPrefix_) {
            sum = prefix_[static_cast<std::size_t>(columns.last + 1) * kBytesPerPixel + c] -
                  prefix_[static_cast<std::size_t>(columns.first) * kBytesPerPixel + c];
        } else {
            for (int u = columns.first; u <= columns.last; ++u) sum += columnSums_[static_cast<std::size_t>(u) * kBytesPerPixel + c];
        }
        out[x * kBytesPerPixel + c] = static_cast<unsigned char>(sum / divisor);
    }
}

// The columns firstWhole ... endWhole - 1, whose windows hold n x rowCount pixels each: their sums
// are the n column sums of the window (small windows) or a difference of two prefix sums.
void BoxMeanFilter::writeWholeWindows(unsigned char* out, int firstWhole, int endWhole, int before, int n,
                                      int rowCount) const {
    const std::size_t from = static_cast<std::size_t>(firstWhole) * kBytesPerPixel;
    const std::size_t count = static_cast<std::size_t>(endWhole - firstWhole) * kBytesPerPixel;
    std::array<const std::uint32_t*, kLargestDirectSide> added;
    WindowSumTerms terms{added.data(), 0, nullptr};
    if (fromPrefix_) {
        added[0] = prefix_.data() + from + static_cast<std::size_t>(n - before) * kBytesPerPixel;
        terms = {added.data(), 1, prefix_.data() + from - static_cast<std::size_t>(before) * kBytesPerPixel};
    } else {
        for (int k = 0; k < n; ++k) {
            added[k] = columnSums_.data() + from + static_cast<std::size_t>(k) * kBytesPerPixel -
                       static_cast<std::size_t>(before) * kBytesPerPixel;
        }
        terms.addedCount = n;
    }
    windowMeans(terms, out + from, count, n * rowCount);
}

void slidingExtreme(Extreme extreme, const unsigned char* source, unsigned char* target, int width, int height,
                    int n, WindowShape shape, unsigned char* scratch, int pixelBytes) {
    if (extreme == Extreme::kMax) {
        extremeOfShape(source, target, width, height, n, shape, pixelBytes, scratch, Larger{});
    } else {
        extremeOfShape(source, target, width, height, n, shape, pixelBytes, scratch, Smaller{});
    }
}

}  // namespace oc::smooth
