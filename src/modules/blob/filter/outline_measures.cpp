#include "modules/blob/filter/outline_measures.h"

#include <algorithm>

#include "modules/blob/filter/filter_run.h"

namespace oc::blob {

namespace {

// The eight neighbour steps in cyclic order, each 45 degrees on from the one before.
constexpr int kStepX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kStepY[8] = {0, 1, 1, 1, 0, -1, -1, -1};

// The index of the step (dx, dy), both in -1 ... 1 and not both 0.
int stepIndex(int dx, int dy) {
    for (int i = 0; i < 8; ++i) {
        if (kStepX[i] == dx && kStepY[i] == dy) return i;
    }
    return 0;
}

bool belongs(const FilterRun& run, std::uint32_t label, int x, int y) {
    return x >= 0 && y >= 0 && x < run.width() && y < run.height() && run.labelAt(x, y) == label;
}

}  // namespace

std::span<const OutlinePoint> OutlineList::of(std::uint32_t label) const {
    if (label >= first_.size() || first_[label] == kNone) return {};
    const auto begin = points_.begin() + first_[label];
    const auto end = std::find_if(begin, points_.end(), [](const OutlinePoint& p) { return p.x < 0; });
    return {begin, end};
}

void OutlineMeasures::invalidate() {
    firstPixelsFound_ = false;
    pixelsMade_ = false;
    cornersMade_ = false;
}

std::vector<float>& OutlineMeasures::scores() {
    if (scores_.size() != kFilterRecords) scores_.resize(kFilterRecords);
    return scores_;
}

const OutlineList& OutlineMeasures::pixelOutlines(const FilterRun& run) {
    if (!pixelsMade_) {
        pixelsMade_ = true;
        traceAll(run, &OutlineMeasures::traceBoundaryPixels, pixels_);
    }
    return pixels_;
}

const OutlineList& OutlineMeasures::cornerOutlines(const FilterRun& run) {
    if (!cornersMade_) {
        cornersMade_ = true;
        traceAll(run, &OutlineMeasures::traceBoundaryCorners, corners_);
    }
    return corners_;
}

// One scan of the labelled image finds where each blob's outline starts: its first pixel.
void OutlineMeasures::findFirstPixels(const FilterRun& run) {
    firstPixelsFound_ = true;
    firstPixel_.assign(kFilterRecords, OutlineList::kNone);
    const std::uint32_t* labels = run.labels();
    const std::size_t width = static_cast<std::size_t>(run.width());
    for (std::size_t i = width; i < width * (run.height() - 1); ++i) {
        const std::uint32_t label = labels[i];
        if (label != 0 && firstPixel_[label] == OutlineList::kNone) firstPixel_[label] = static_cast<std::uint32_t>(i);
    }
}

// Traces every blob in label order, which is the order of their first pixels.
void OutlineMeasures::traceAll(const FilterRun& run, Tracer tracer, OutlineList& list) {
    if (!firstPixelsFound_) findFirstPixels(run);
    const int width = run.width();
    stride_ = width + 1;
    const std::size_t positions = static_cast<std::size_t>(width + 1) * (run.height() + 1);
    if (listed_.size() != positions) listed_.assign(positions, 0);
    list.first_.assign(kFilterRecords, OutlineList::kNone);
    list.points_.clear();
    for (const std::uint32_t label : run.blobs()) {
        const std::uint32_t pixel = firstPixel_[label];
        if (pixel == OutlineList::kNone || run.labels()[pixel] != label) continue;  // erased since
        const std::size_t begin = list.points_.size();
        list.first_[label] = static_cast<std::uint32_t>(begin);
        (this->*tracer)(run, label, static_cast<int>(pixel % width), static_cast<int>(pixel / width), list);
        for (std::size_t k = begin; k < list.points_.size(); ++k) {
            listed_[static_cast<std::size_t>(list.points_[k].y) * stride_ + list.points_[k].x] = 0;
        }
        list.points_.push_back({-1, -1});
    }
}

void OutlineMeasures::listOnce(OutlineList& list, int x, int y) {
    std::uint8_t& listed = listed_[static_cast<std::size_t>(y) * stride_ + x];
    if (listed != 0) return;
    listed = 1;
    list.points_.push_back({x, y});
}

// Moore-neighbour tracing from the blob's first pixel in scan order, whose left neighbour is
// background: around each boundary pixel the neighbours are searched in cyclic order, starting
// just after the background pixel last stepped from. The trace ends when it leaves the start pixel
// for the second time in the same way as the first time.
void OutlineMeasures::traceBoundaryPixels(const FilterRun& run, std::uint32_t label, int x, int y,
                                          OutlineList& list) {
    const int startX = x;
    const int startY = y;
    int backtrack = 4;  // the left neighbour
    int firstX = -1;
    int firstY = -1;
    // Each boundary pixel is left at most four times, and a blob has at most its area of them.
    const std::size_t limit = 4 * static_cast<std::size_t>(run.record(label).area) + 8;
    for (std::size_t steps = 0; steps < limit; ++steps) {
        listOnce(list, x, y);
        int found = -1;
        for (int i = 1; i <= 8; ++i) {
            const int direction = (backtrack + i) % 8;
            if (belongs(run, label, x + kStepX[direction], y + kStepY[direction])) {
                found = direction;
                break;
            }
        }
        if (found < 0) return;  // a single pixel
        const int nextX = x + kStepX[found];
        const int nextY = y + kStepY[found];
        if (x == startX && y == startY) {
            if (nextX == firstX && nextY == firstY) return;
            if (firstX < 0) {
                firstX = nextX;
                firstY = nextY;
            }
        }
        // The background pixel searched just before the one found, seen from the new position.
        const int previous = (found + 7) % 8;
        backtrack = stepIndex(x + kStepX[previous] - nextX, y + kStepY[previous] - nextY);
        x = nextX;
        y = nextY;
    }
}

// Crack following: walks the pixel edges between the blob and everything else with the blob on one
// side, from the top-left corner of its first pixel heading along the column axis. At each corner
// the walk turns towards the outer side when the pixel ahead on that side belongs to the blob (so
// pixels touching only at a corner stay joined), goes straight when the pixel ahead on the blob's
// side belongs to it, and otherwise turns towards the blob.
void OutlineMeasures::traceBoundaryCorners(const FilterRun& run, std::uint32_t label, int x, int y,
                                           OutlineList& list) {
    const int startX = x;
    const int startY = y;
    int dx = 1;
    int dy = 0;
    const std::size_t limit = 4 * static_cast<std::size_t>(run.record(label).area) + 8;
    for (std::size_t steps = 0; steps < limit; ++steps) {
        listOnce(list, x, y);
        x += dx;
        y += dy;
        const int sideX = -dy;  // towards the blob
        const int sideY = dx;
        // The pixel in the quadrant (qx, qy) of corner (x, y) has its own corner there.
        const auto pixelIn = [&](int qx, int qy) { return belongs(run, label, x + (qx > 0 ? 0 : -1), y + (qy > 0 ? 0 : -1)); };
        if (pixelIn(dx - sideX, dy - sideY)) {
            dx = -sideX;
            dy = -sideY;
        } else if (!pixelIn(dx + sideX, dy + sideY)) {
            dx = sideX;
            dy = sideY;
        }
        if (x == startX && y == startY && dx == 1 && dy == 0) return;
    }
}

}  // namespace oc::blob
