// The ring of recent frames the temporal modules keep, and what they share to combine them.
//
// A ring holds copies of the last frames taken in, up to its capacity, all of one size (3 bytes per
// pixel). Changing the frame's width or height or the capacity empties it. Frames are allocated
// one by one as they arrive (through checkedAlloc, as large buffers are); when memory runs out the
// ring keeps rotating over the frames it already holds until the size or capacity changes or it
// is released.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/catalog_text.h"

namespace oc::smooth {

// How many frames a temporal module combines: its setting clamped to 1 ... 1000, so 0 or a
// negative count combines the current frame alone.
constexpr IntRange kFrameCountRange{1, 1000};

class FrameRing {
public:
    // With kKept the ring also keeps the sum of every byte over the frames it holds.
    enum class Sums { kNotKept, kKept };

    explicit FrameRing(Sums sums = Sums::kNotKept) : keepSums_(sums == Sums::kKept) {}

    // Makes the ring hold frames of width x height pixels, at most `capacity` of them (clamped to
    // kFrameCountRange). A change of any of them empties the ring.
    void fit(int width, int height, int capacity);
    // Copies `frame` in as the newest frame; the oldest one is dropped when the ring is full.
    void push(const unsigned char* frame);
    // Forgets the frames held; the memory stays for the next ones.
    void clear();
    // Forgets the frames and frees their memory.
    void release();

    int count() const { return count_; }
    bool full() const { return count_ == capacity_; }
    std::size_t frameBytes() const { return frameBytes_; }
    // The frames held, the newest first.
    std::vector<const unsigned char*> newestFirst() const;
    // Per byte, the sum over the frames held (a ring made with Sums::kKept).
    const std::uint32_t* sums() const { return sums_.data(); }

private:
    struct FreeFrame {
        void operator()(unsigned char* frame) const;
    };
    using Frame = std::unique_ptr<unsigned char, FreeFrame>;

    // True when the slot exists or could be allocated.
    bool ensureSlot(int slot);
    void addToSums(const unsigned char* frame, std::uint32_t sign);

    bool keepSums_;
    std::vector<Frame> slots_;  // allocated as the ring first fills
    int width_ = 0, height_ = 0;
    std::size_t frameBytes_ = 0;
    int asked_ = 0;  // the capacity asked for by fit
    int capacity_ = 0;  // the frames the ring rotates over: asked_, or fewer when memory ran out
    int count_ = 0;
    int newest_ = -1;  // the slot of the newest frame
    std::vector<std::uint32_t> sums_;
};

// The mean of `count` values summing to `sum`, rounded to the nearest integer (halves up).
inline unsigned char roundedMean(std::uint32_t sum, std::uint32_t count) {
    return static_cast<unsigned char>((sum + count / 2) / count);
}

// Replaces every byte of `image` (ring.frameBytes() bytes) by its mean over the frames held,
// rounded to the nearest integer; the ring keeps sums and holds at least one frame.
void writeMeans(const FrameRing& ring, unsigned char* image);

// Replaces every byte of `image` (ring.frameBytes() bytes) by statistic(values, count, current):
// `values` holds that byte in each of the `count` frames held, the newest first, and `current` is
// the byte's value in `image`.
template <class Statistic>
void combineHeldFrames(const FrameRing& ring, unsigned char* image, Statistic&& statistic) {
    const std::vector<const unsigned char*> frames = ring.newestFirst();
    const int count = static_cast<int>(frames.size());
    std::vector<unsigned char> values(frames.size());
    for (std::size_t i = 0; i < ring.frameBytes(); ++i) {
        for (int age = 0; age < count; ++age) values[age] = frames[age][i];
        image[i] = statistic(values.data(), count, image[i]);
    }
}

}  // namespace oc::smooth
