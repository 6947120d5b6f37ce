/*
 * Keeps copies of recent frames in a ring of separately allocated slots, and optionally a running
 * per-byte sum of the frames held. fit sizes and empties the ring. push overwrites the slot after
 * the newest, allocating it on first use, and updates the sums by removing the dropped frame and
 * adding the new one. fit must come before push, which does nothing while the capacity is 0.
 */
#include "modules/smooth/frame_ring.h"

#include <cstring>
#include <new>

#include "platform/memory.h"

namespace oc::smooth {

void FrameRing::FreeFrame::operator()(unsigned char* frame) const { checkedFree(frame); }

void FrameRing::fit(int width, int height, int capacity) {
    capacity = kFrameCountRange.clamp(capacity);
    // With the same size and requested capacity, the held frames stay, and so does a capacity_
    // already reduced by a failed allocation.
    if (width == width_ && height == height_ && capacity == asked_) return;
    const std::size_t frameBytes = static_cast<std::size_t>(width) * height * 3;
    // Slots of another byte count cannot be reused, but a new shape with the same byte count keeps
    // them.
    if (frameBytes != frameBytes_) slots_.clear();
    if (slots_.size() > static_cast<std::size_t>(capacity)) slots_.resize(static_cast<std::size_t>(capacity));
    width_ = width;
    height_ = height;
    frameBytes_ = frameBytes;
    asked_ = capacity_ = capacity;
    if (keepSums_) {
        try {
            sums_.assign(frameBytes, 0);
        } catch (const std::bad_alloc&) {
            sums_.clear();
            // Without room for the sums the ring takes no frames, because push returns at once on
            // capacity 0.
            capacity_ = 0;
        }
    }
    count_ = 0;
    newest_ = -1;
}

void FrameRing::push(const unsigned char* frame) {
    if (capacity_ == 0) return;
    // For example, capacity 3 with the newest frame in slot 2 writes slot 0.
    int slot = (newest_ + 1) % capacity_;
    if (!ensureSlot(slot)) {
        capacity_ = count_;  // keep rotating over the frames held
        if (capacity_ == 0) return;
        slot = (newest_ + 1) % capacity_;
    }
    if (full()) {
        // In a full ring the next slot holds the oldest frame, whose bytes must leave the sums
        // before it is overwritten.
        if (keepSums_) addToSums(slots_[slot].get(), ~0u);
    } else {
        ++count_;
    }
    std::memcpy(slots_[slot].get(), frame, frameBytes_);
    if (keepSums_) addToSums(frame, 1u);
    newest_ = slot;
}

void FrameRing::clear() {
    count_ = 0;
    newest_ = -1;
    std::fill(sums_.begin(), sums_.end(), 0u);
}

void FrameRing::release() {
    std::vector<Frame>().swap(slots_);
    std::vector<std::uint32_t>().swap(sums_);
    width_ = height_ = 0;
    frameBytes_ = 0;
    asked_ = capacity_ = 0;
    count_ = 0;
    newest_ = -1;
}

std::vector<const unsigned char*> FrameRing::newestFirst() const {
    std::vector<const unsigned char*> frames(static_cast<std::size_t>(count_));
    // Adding capacity_ keeps the index non-negative: with the newest in slot 0, age 2 and capacity
    // 3, this reads slot 1.
    for (int age = 0; age < count_; ++age) frames[age] = slots_[(newest_ - age + capacity_) % capacity_].get();
    return frames;
}

bool FrameRing::ensureSlot(int slot) {
    if (static_cast<std::size_t>(slot) < slots_.size()) return true;
    auto* frame = static_cast<unsigned char*>(checkedAlloc(frameBytes_));
    if (frame == nullptr) return false;
    slots_.emplace_back(frame);
    return true;
}

// Adds (sign 1) or subtracts (sign ~0, i.e. -1 modulo 2^32) a frame's bytes to the sums.
void FrameRing::addToSums(const unsigned char* frame, std::uint32_t sign) {
    std::uint32_t* sums = sums_.data();
    for (std::size_t i = 0; i < frameBytes_; ++i) sums[i] += sign * frame[i];
}

void writeMeans(const FrameRing& ring, unsigned char* image) {
    const std::uint32_t* sums = ring.sums();
    const auto count = static_cast<std::uint32_t>(ring.count());
    for (std::size_t i = 0; i < ring.frameBytes(); ++i) image[i] = roundedMean(sums[i], count);
}

}  // namespace oc::smooth
