// The outlines of the blobs: their boundary positions in tracing order.
//
// Two tracers, each run at most once per run and only when a criterion asks for it:
// - pixel outlines: the outer boundary pixels of a blob, traced by Moore-neighbour tracing
//   (8-connected steps) from the blob's first pixel in scan order;
// - corner outlines: the pixel corners along the blob's outer boundary, traced by following the
//   cracks between the blob and the background from the top-left corner of the same first pixel.
// Both list each position once, in the order first met along the boundary; inner boundaries
// (holes) are not traced. All outlines of one tracer lie in one list in which every blob's
// sequence is closed by a negative marker.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace oc::blob {

class FilterRun;

struct OutlinePoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The outlines of every blob traced by one tracer.
class OutlineList {
public:
    // The blob's points, without the closing marker; empty for a blob without pixels.
    std::span<const OutlinePoint> of(std::uint32_t label) const;
    // Every sequence one after another, each closed by a point with x = -1.
    const std::vector<OutlinePoint>& points() const { return points_; }

private:
    friend class OutlineMeasures;
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    std::vector<OutlinePoint> points_;
    std::vector<std::uint32_t> first_;  // per label: index of its first point, kNone for none
};

class OutlineMeasures {
public:
    // Forgets everything measured: called at the start of every run.
    void invalidate();

    // Outer boundary pixels, each once, in Moore-neighbour tracing order. Point (x, y) is a pixel.
    const OutlineList& pixelOutlines(const FilterRun& run);
    // Pixel corners along the outer boundary, each once, in crack-following order. Point (x, y) is
    // the corner shared by pixels (x - 1, y - 1) and (x, y), at (x - 0.5, y - 0.5) in pixel
    // coordinates.
    const OutlineList& cornerOutlines(const FilterRun& run);

    // A float per label that criteria use as scratch space (sized once, contents unspecified).
    std::vector<float>& scores();

private:
    using Tracer = void (OutlineMeasures::*)(const FilterRun&, std::uint32_t, int, int, OutlineList&);
    void findFirstPixels(const FilterRun& run);
    void traceAll(const FilterRun& run, Tracer tracer, OutlineList& list);
    void traceBoundaryPixels(const FilterRun& run, std::uint32_t label, int x, int y, OutlineList& list);
    void traceBoundaryCorners(const FilterRun& run, std::uint32_t label, int x, int y, OutlineList& list);
    // Appends a point unless the current blob's trace listed it already.
    void listOnce(OutlineList& list, int x, int y);

    bool firstPixelsFound_ = false;
    bool pixelsMade_ = false;
    bool cornersMade_ = false;
    std::vector<std::uint32_t> firstPixel_;  // per label: index of its first pixel in scan order
    OutlineList pixels_;
    OutlineList corners_;
    // One flag per corner position ((W + 1) x (H + 1), which also covers every pixel): set while the
    // current trace has listed it, cleared again for the listed points when the trace ends.
    std::vector<std::uint8_t> listed_;
    int stride_ = 0;
    std::vector<float> scores_;
};

}  // namespace oc::blob
