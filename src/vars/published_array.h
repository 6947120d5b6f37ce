// Arrays that modules publish by reference, and whose variables never outlive them.
//
// A module keeps its results in a PublishedArray and publishes it once; the variable then shows the
// latest contents. When the array grows into a new block, its variables are pointed at the new block;
// when the array is destroyed, its variables become inline copies of the last contents.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "vars/variable_store.h"

namespace oc {

template <class T>
class PublishedArray {
    static_assert(std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> || std::is_same_v<T, const char*>,
                  "published arrays hold integers, floats or text pointers");

public:
    PublishedArray() = default;
    ~PublishedArray() { release(); }
    PublishedArray(const PublishedArray&) = delete;
    PublishedArray& operator=(const PublishedArray&) = delete;
    // Moving hands the block over unchanged; its variables keep pointing at it.
    PublishedArray(PublishedArray&& other) noexcept { take(other); }
    PublishedArray& operator=(PublishedArray&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }

    std::uint32_t size() const { return block_ != nullptr ? block_->count : 0; }
    std::uint32_t capacity() const { return capacity_; }
    T* data() { return block_ != nullptr ? valuesOf(block_) : nullptr; }
    const T* data() const { return block_ != nullptr ? valuesOf(block_) : nullptr; }
    T& operator[](std::uint32_t i) { return data()[i]; }
    const T& operator[](std::uint32_t i) const { return data()[i]; }
    const ArrayBlock<T>* block() const { return block_; }

    // Room for at least `capacity` values. False (contents kept) when memory ran out.
    bool reserve(std::uint32_t capacity) {
        if (block_ != nullptr && capacity <= capacity_) return true;
        auto* fresh = static_cast<ArrayBlock<T>*>(std::malloc(bytesFor(capacity)));
        if (fresh == nullptr) return false;
        fresh->count = size();
        if (block_ != nullptr) {
            std::memcpy(valuesOf(fresh), valuesOf(block_), sizeof(T) * block_->count);
            if (published_) retargetReferences(block_, fresh);
            std::free(block_);
        }
        block_ = fresh;
        capacity_ = capacity;
        return true;
    }
    // Sets the number of values; new values are zero (null for texts).
    bool resize(std::uint32_t count) {
        if (!reserve(grownCapacity(count))) return false;
        if (count > block_->count) std::memset(static_cast<void*>(valuesOf(block_) + block_->count), 0, sizeof(T) * (count - block_->count));
        block_->count = count;
        return true;
    }
    bool append(T value) {
        const std::uint32_t n = size();
        if (!reserve(grownCapacity(n + 1))) return false;
        valuesOf(block_)[n] = value;
        block_->count = n + 1;
        return true;
    }
    void clear() {
        if (block_ != nullptr) block_->count = 0;
    }
    // Publishes the array by reference under `name` (an empty array when nothing was stored yet).
    bool publish(const char* name) {
        if (!reserve(capacity_)) return false;
        published_ = publishBlock(name);
        return published_;
    }

private:
    static T* valuesOf(ArrayBlock<T>* block) {
        return reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(block) + offsetof(ArrayBlock<T>, values));
    }
    static const T* valuesOf(const ArrayBlock<T>* block) {
        return reinterpret_cast<const T*>(reinterpret_cast<const unsigned char*>(block) + offsetof(ArrayBlock<T>, values));
    }
    static std::size_t bytesFor(std::uint32_t capacity) { return offsetof(ArrayBlock<T>, values) + sizeof(T) * (capacity > 0 ? capacity : 1); }
    // Doubles, so that appending one value at a time moves the block only now and then.
    std::uint32_t grownCapacity(std::uint32_t needed) const {
        if (needed <= capacity_) return capacity_;
        return needed > 2 * capacity_ ? needed : 2 * capacity_;
    }
    bool publishBlock(const char* name) {
        if constexpr (std::is_same_v<T, std::int32_t>)
            return publishIntArray(name, block_);
        else if constexpr (std::is_same_v<T, float>)
            return publishFloatArray(name, block_);
        else
            return publishTextArray(name, block_);
    }
    void release() {
        if (block_ == nullptr) return;
        if (published_) detachReferences(block_);
        std::free(block_);
        block_ = nullptr;
        capacity_ = 0;
        published_ = false;
    }
    void take(PublishedArray& other) {
        block_ = other.block_;
        capacity_ = other.capacity_;
        published_ = other.published_;
        other.block_ = nullptr;
        other.capacity_ = 0;
        other.published_ = false;
    }

    ArrayBlock<T>* block_ = nullptr;
    std::uint32_t capacity_ = 0;
    bool published_ = false;  // only a published block has variables to detach or move
};

// A published text array that owns copies of its texts.
class PublishedTexts {
public:
    std::uint32_t size() const { return pointers_.size(); }
    const char* operator[](std::uint32_t i) const { return pointers_[i]; }
    bool append(const char* text) {
        std::unique_ptr<char[]> copy = copyOf(text);
        if (!pointers_.append(copy.get())) return false;
        texts_.push_back(std::move(copy));
        return true;
    }
    // Replaces text i (i below size()); the old text is freed after the pointer moved to the new one.
    void set(std::uint32_t i, const char* text) {
        std::unique_ptr<char[]> copy = copyOf(text);
        pointers_[i] = copy.get();
        texts_[i] = std::move(copy);
    }
    void clear() {
        pointers_.clear();
        texts_.clear();
    }
    bool publish(const char* name) { return pointers_.publish(name); }
    const ArrayBlock<const char*>* block() const { return pointers_.block(); }

private:
    static std::unique_ptr<char[]> copyOf(const char* text) {
        if (text == nullptr) text = "";
        const std::size_t n = std::strlen(text) + 1;
        std::unique_ptr<char[]> copy(new char[n]);
        std::memcpy(copy.get(), text, n);
        return copy;
    }

    // Declared first, destroyed last: the texts are still there while the pointers detach.
    std::vector<std::unique_ptr<char[]>> texts_;
    PublishedArray<const char*> pointers_;
};

}  // namespace oc
