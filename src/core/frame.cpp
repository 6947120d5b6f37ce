/*
 * Manages the process-wide execution frame: the frame buffers a module works in, the region
 * backup, the stored source image, and the choice of image a module reads. ensureFrameBuffers
 * allocates the image, auxiliary and wide buffers together under frameLock, and adoptBuffers
 * copies over what may be read before freeing the old own buffers. setFrameSize and makeFrameRoom
 * first remember the old buffer addresses, then grow or move the image, then relocate the module's
 * pointers by offset through handBack. readableBytes bounds every copy from the current image, so
 * a host buffer is read only up to what the running call described. selectImage maps a module's
 * source parameter to the current, source, scratch or a named stored image.
 */
#include "core/frame.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/marked_images.h"
#include "platform/memory.h"
#include "platform/report.h"
#include "vars/variable_store.h"

namespace oc {
namespace {

// Constant-initialised, so the single frame exists with every field zero or null before any
// dynamic initialiser runs; executionFrame() hands out this one instance.
constinit ExecutionFrame g_frame;

// setFrameSize and makeFrameRoom cap each side for the frame buffers at this.
constexpr int kMaxRoomSide = 9999;

// Example: 10 becomes 12, and 12 stays 12.
std::size_t roundUpToFour(std::size_t bytes) { return (bytes + 3) & ~std::size_t{3}; }

// memcpy that accepts a null source when nothing is copied.
void copyBytes(void* target, const void* source, std::size_t bytes) {
    if (bytes != 0) std::memcpy(target, source, bytes);
}

// Bytes of `image` the frame may read: the own buffer up to the capacity, the running caller's
// buffer up to what the caller described, nothing of any other buffer (an earlier caller's
// pointer may already be freed).
std::size_t readableBytes(const ExecutionFrame& frame, const unsigned char* image) {
    if (image == nullptr) return 0;
    // The own buffer is tested before the caller's, so if the two are the same pointer the full
    // capacity applies.
    if (image == frame.ownImage) return frame.capacity;
    if (image == frame.callerImage) return frame.callerBytes;
    return 0;
}

// Holds the three allocations together so they are allocated, adopted and freed as one set.
struct FrameBuffers {
    unsigned char* image = nullptr;
    unsigned char* auxiliary = nullptr;
    unsigned char* wide = nullptr;
};

void freeBuffers(const FrameBuffers& buffers) {
    checkedFree(buffers.image);
    checkedFree(buffers.auxiliary);
    checkedFree(buffers.wide);
}

// Allocates the three buffers for `area` image bytes; all or none.
bool allocateBuffers(std::size_t area, FrameBuffers& buffers) {
    // Each buffer gets 4 spare bytes. The image and auxiliary buffers get one byte per image byte,
    // and wide gets four. If any allocation fails, those that succeeded are freed.
    buffers.image = static_cast<unsigned char*>(checkedAlloc(area + 4));
    buffers.auxiliary = static_cast<unsigned char*>(checkedAlloc(area + 4));
    buffers.wide = static_cast<unsigned char*>(checkedAlloc(4 * area + 4));
    if (buffers.image != nullptr && buffers.auxiliary != nullptr && buffers.wide != nullptr) return true;
    freeBuffers(buffers);
    return false;
}

// Moves the frame onto freshly allocated buffers sized `size`, carrying over what may be read of
// the old ones. The old own buffer is always freed (also when the current image was the caller's).
void adoptBuffers(ExecutionFrame& frame, const FrameBuffers& fresh, std::uint32_t size) {
    // The image copy is limited both by what may be read and by the new size. A caller image
    // described as 640 x 480 x 3 = 921600 bytes, moving to 230400 bytes, copies 230400.
    copyBytes(fresh.image, frame.image, std::min<std::size_t>(readableBytes(frame, frame.image), size));
    const std::size_t kept = std::min(frame.capacity, size);  // 0 while there are no old buffers
    copyBytes(fresh.auxiliary, frame.auxiliary, kept);
    // wide holds four bytes per image byte, so four times as many bytes are kept.
    copyBytes(fresh.wide, frame.wide, 4 * kept);
    // Frees the old own buffer rather than frame.image, so a caller's image is never freed here.
    freeBuffers({frame.ownImage, frame.auxiliary, static_cast<unsigned char*>(frame.wide)});
    frame.ownImage = fresh.image;
    // After the move, the current image is the library's own, even when it was the caller's
    // before.
    frame.image = fresh.image;
    frame.auxiliary = fresh.auxiliary;
    frame.wide = fresh.wide;
    frame.capacity = size;
}

// The buffers as they were before a move, to relocate pointers into them.
struct OldBuffers {
    std::uintptr_t image;
    // The readable size of the old current image, so only pointers within that range are moved
    // into the new image.
    std::size_t imageBytes;
    std::uintptr_t auxiliary;
    std::uintptr_t wide;
    std::size_t capacity;
};

// Taken before any move. Afterwards the addresses are only compared, never read through, because
// the old own buffers may have been freed.
OldBuffers rememberBuffers(const ExecutionFrame& frame) {
    return {reinterpret_cast<std::uintptr_t>(frame.image), readableBytes(frame, frame.image),
            reinterpret_cast<std::uintptr_t>(frame.auxiliary), reinterpret_cast<std::uintptr_t>(frame.wide),
            frame.capacity};
}

// A pointer that lay within one of the old buffers keeps its offset in the new one.
unsigned char* relocate(unsigned char* pointer, const OldBuffers& old, const ExecutionFrame& frame) {
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(pointer);
    auto within = [address](std::uintptr_t base, std::size_t bytes) {
        // Subtracting first avoids the overflow that base + bytes could cause; a null base matches
        // nothing.
        return base != 0 && address >= base && address - base < bytes;
    };
    // Example: a pointer 100 bytes into the old auxiliary buffer becomes frame.auxiliary + 100.
    // When nothing moved, old and new addresses match and each pointer maps to itself; a pointer
    // outside all three buffers is returned unchanged.
    if (within(old.image, old.imageBytes)) return frame.image + (address - old.image);
    if (within(old.auxiliary, old.capacity)) return frame.auxiliary + (address - old.auxiliary);
    if (within(old.wide, 4 * old.capacity)) return static_cast<unsigned char*>(frame.wide) + (address - old.wide);
    return pointer;
}

void handBack(const FrameBufferPointers& pointers, const OldBuffers& old, const ExecutionFrame& frame) {
    // Null slots are skipped, so a module passes only the pointers it holds.
    if (pointers.image != nullptr) *pointers.image = frame.image;
    if (pointers.wide != nullptr) *pointers.wide = frame.wide;
    if (pointers.auxiliary != nullptr) *pointers.auxiliary = frame.auxiliary;
    for (unsigned char** inside : pointers.inside)
        if (inside != nullptr && *inside != nullptr) *inside = relocate(*inside, old, frame);
}

// Puts the current image into the own buffer (which already holds enough room), copying what may be read.
void moveImageToOwnBuffer(ExecutionFrame& frame) {
    // Capped at capacity because the own buffer holds no more.
    copyBytes(frame.ownImage, frame.image, std::min<std::size_t>(readableBytes(frame, frame.image), frame.capacity));
    frame.image = frame.ownImage;
}

// Case-insensitive comparison of the whole string: "source" matches "Source" but "Sources" does
// not, because the loop stops at the shorter string and the last test compares the two current
// characters.
bool namedAs(const char* name, const char* word) {
    if (name == nullptr) return false;
    for (; *name != '\0' && *word != '\0'; ++name, ++word)
        if (std::tolower(static_cast<unsigned char>(*name)) != std::tolower(static_cast<unsigned char>(*word)))
            return false;
    return *name == *word;
}

// Selection 3: the module's own buffer, replaced by a zero-filled one when it is too small.
SelectedImage moduleScratch(unsigned char** buffer, std::size_t* capacity, int width, int height) {
    // A bad size gives an empty selection. The buffer only grows; when it is already large enough,
    // its contents are kept, not cleared.
    const std::size_t bytes = imageBytes(width, height);
    if (bytes == 0) return {};
    if (*capacity < bytes) {
        // On an allocation failure this returns before the old buffer or capacity is touched;
        // otherwise the fresh zeroed buffer replaces the old one.
        auto* fresh = static_cast<unsigned char*>(checkedAlloc(bytes));
        if (fresh == nullptr) {
            reportError("Out of memory for an image of %d x %d pixels.", width, height);
            return {};
        }
        std::memset(fresh, 0, bytes);
        checkedFree(*buffer);
        *buffer = fresh;
        *capacity = bytes;
    }
    return {*buffer, width, height};
}

}  // namespace

ExecutionFrame& executionFrame() { return g_frame; }

Lock& frameLock() {
    static Lock lock(5060);
    return lock;
}

std::size_t imageBytes(int width, int height, int bytesPerPixel) {
    if (width < 1 || height < 1 || bytesPerPixel < 1) return 0;
    // The product is 64-bit, so sides up to the int maximum cannot overflow. 50000 x 50000 x 3 =
    // 7500000000 is above kMaxImageBytes, so 0 is returned.
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) *
                                static_cast<std::uint64_t>(bytesPerPixel);
    return bytes > kMaxImageBytes ? 0 : static_cast<std::size_t>(bytes);
}

bool ensureFrameBuffers(int width, int height, int callerCode) {
    if (width < 0 || height < 0) return false;
    // Example: 100 x 100 gives 30000 bytes, below the minimum, so the buffers are sized for 320 x
    // 240, which is 230400 bytes.
    const std::uint64_t requested = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 3;
    if (requested > kMaxImageBytes) {
        reportError("A frame of %d x %d pixels is too large; the call was skipped.", width, height);
        return false;
    }
    std::size_t size = roundUpToFour(static_cast<std::size_t>(requested));
    if (size < kMinimumFrameBytes) {
        width = kMinimumFrameWidth;
        height = kMinimumFrameHeight;
        size = kMinimumFrameBytes;
    }
    ExecutionFrame& frame = g_frame;
    // Only the byte count is compared, so a different shape with the same rounded size allocates
    // nothing.
    if (size == frame.capacity) return true;

    traceLine("Alloc %d,%d,%d", width, height, callerCode);
    ScopedLock lock(frameLock());
    if (frame.capacity == 0) releaseFrameBuffers();  // a first allocation starts from nothing held
    // Each row gets 3 x width rounded down to 4 bytes, plus 4: always more than the row needs.
    const std::size_t rowAllowance = ((3 * static_cast<std::size_t>(width)) & ~std::size_t{3}) + 4;
    FrameBuffers fresh;
    // Example: width 641 needs 1923 bytes a row and gets 1920 + 4 = 1924. The allocation can
    // therefore exceed size, while capacity still records size.
    if (!allocateBuffers(rowAllowance * static_cast<std::size_t>(height), fresh)) {
        reportError("Sorry, out of Memory! The frame buffers for %d x %d pixels could not be allocated; "
                    "the call was skipped.",
                    width, height);
        return false;
    }
    // size is at most kMaxImageBytes rounded up to 4, so it fits in 32 bits.
    adoptBuffers(frame, fresh, static_cast<std::uint32_t>(size));
    return true;
}

void releaseFrameBuffers() {
    traceLine("FreeMem");
    ScopedLock lock(frameLock());
    ExecutionFrame& frame = g_frame;
    // Only the library's own image is cleared; a caller's image stays current.
    if (frame.image == frame.ownImage) frame.image = nullptr;
    freeBuffers({frame.ownImage, frame.auxiliary, static_cast<unsigned char*>(frame.wide)});
    frame.ownImage = nullptr;
    frame.auxiliary = nullptr;
    frame.wide = nullptr;
    frame.capacity = 0;
}

bool reserveRegionBackup(std::size_t bytes) {
    ExecutionFrame& frame = g_frame;
    // The backup only grows. The old one is released before allocating, so its contents are not
    // carried over, and on failure there is no backup and the capacity is 0.
    if (frame.regionBackupCapacity >= bytes) return true;
    releaseRegionBackup();
    frame.regionBackup = static_cast<unsigned char*>(checkedAlloc(bytes));
    if (frame.regionBackup == nullptr) {
        reportError("Out of memory for the region backup of %zu bytes; the call was skipped.", bytes);
        return false;
    }
    frame.regionBackupCapacity = static_cast<std::uint32_t>(bytes);
    return true;
}

void releaseRegionBackup() {
    ExecutionFrame& frame = g_frame;
    checkedFree(frame.regionBackup);
    frame.regionBackup = nullptr;
    frame.regionBackupCapacity = 0;
}

unsigned char* setFrameSize(int width, int height, const FrameBufferPointers& pointers) {
    width = std::clamp(width, 1, kMaxFrameSide);
    height = std::clamp(height, 1, kMaxFrameSide);
    ExecutionFrame& frame = g_frame;
    // Remembered before any growth, so handBack can relocate pointers that lay in buffers freed by
    // the move.
    const OldBuffers old = rememberBuffers(frame);
    const std::size_t needed = imageBytes(width, height);
    // Example: capacity 921600 from an earlier 640 x 480 frame, a caller buffer of 320 x 240
    // (230400 bytes), and a new size of 400 x 300 needing 360000. The capacity suffices but the
    // caller's buffer does not, so the image moves into the own buffer.
    if (frame.capacity < needed) {
        if (!ensureFrameBuffers(width, height, kCallerSetFrameSize)) return nullptr;
    } else if (frame.image != frame.ownImage && readableBytes(frame, frame.image) < needed) {
        moveImageToOwnBuffer(frame);
    }
    frame.width = width;
    frame.height = height;
    handBack(pointers, old, frame);
    publishImageSize(width, height);
    return frame.image;
}

bool makeFrameRoom(int width, int height, const FrameBufferPointers& pointers) {
    traceLine("Ensure %d,%d", height, width);
    if (width < 0 || height < 0) return false;
    ExecutionFrame& frame = g_frame;
    const OldBuffers old = rememberBuffers(frame);
    // Computed in 64 bits, since width x height x 3 can exceed int.
    const std::uint64_t needed = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 3;
    // Sides are capped at kMaxRoomSide before growing, so a larger request can grow the buffers
    // and still return false. For example, 12000 x 100 needs 3600000 bytes, but only 9999 x 100 x
    // 3 = 2999700 is allocated.
    if (frame.capacity < needed &&
        !ensureFrameBuffers(std::min(width, kMaxRoomSide), std::min(height, kMaxRoomSide), kCallerSelectImage))
        return false;
    // Pointers are handed back whether or not the buffers moved.
    handBack(pointers, old, frame);
    return frame.capacity >= needed;
}

SelectedImage selectImage(int number, const char* name, unsigned char* current, int width, int height, bool blank,
                          unsigned char** moduleBuffer, std::size_t* moduleCapacity) {
    if (number <= 0) {
        // imageBytes gives 0 for a bad size, so nothing is cleared then.
        if (blank && current != nullptr) std::memset(current, 0, imageBytes(width, height));
        return {current, width, height};
    }
    if (number == 1 || namedAs(name, "Source")) {
        const ExecutionFrame& frame = g_frame;
        // When no source has been stored yet, the selection is empty.
        if (frame.sourceImage == nullptr) return {};
        return {frame.sourceImage, frame.sourceWidth, frame.sourceHeight};
    }
    if (number == 2 || namedAs(name, "Current") || name == nullptr || *name == '\0') return {current, width, height};
    if (number == 3 && moduleBuffer != nullptr && moduleCapacity != nullptr)
        return moduleScratch(moduleBuffer, moduleCapacity, width, height);

    // Reached with a name that is neither empty, "Source" nor "Current". The frame buffers are
    // first made large enough for the stored image, and if that fails the selection is empty.
    const StoredImage stored = markedImageStore().find(name);
    if (stored.pixels != nullptr) {
        if (!makeFrameRoom(stored.width, stored.height)) return {};
        return {stored.pixels, stored.width, stored.height};
    }
    // An unknown name creates a stored image of the current size; a failed put gives null pixels.
    const StoredImage created = markedImageStore().put(name, nullptr, width, height);
    return {created.pixels, created.width, created.height};
}

bool storeSourceImage(const unsigned char* pixels, int width, int height) {
    const std::size_t bytes = imageBytes(width, height);
    if (pixels == nullptr || bytes == 0) return false;
    ExecutionFrame& frame = g_frame;
    // The source buffer only grows. The copy goes into the fresh buffer before the old one is
    // freed, so a failed allocation keeps the previous source.
    if (bytes > frame.sourceCapacity) {
        auto* fresh = static_cast<unsigned char*>(checkedAlloc(bytes));
        if (fresh == nullptr) {
            reportError("Out of memory storing the source image of %d x %d pixels.", width, height);
            return false;
        }
        std::memcpy(fresh, pixels, bytes);
        checkedFree(frame.sourceImage);
        frame.sourceImage = fresh;
        frame.sourceCapacity = bytes;
    } else {
        // memmove allows pixels to overlap the stored buffer, as when the stored source itself is
        // passed back in.
        std::memmove(frame.sourceImage, pixels, bytes);
    }
    frame.sourceWidth = width;
    frame.sourceHeight = height;
    publishImageSize(width, height);
    return true;
}

unsigned char* storeMarkedImage(const char* name, const unsigned char* pixels, int width, int height) {
    // An empty or null name returns before the store is touched.
    if (name == nullptr || *name == '\0') return nullptr;
    MarkedImageStore& store = markedImageStore();
    if (pixels == nullptr || width < 1 || height < 1) {
        store.remove(name);
        return nullptr;
    }
    // Matched without regard to case, so "source" also goes to the source image rather than the
    // named store.
    if (namedAs(name, "Source")) return storeSourceImage(pixels, width, height) ? g_frame.sourceImage : nullptr;
    const StoredImage stored = store.put(name, pixels, width, height);
    // A failed put also removes any earlier image under that name.
    if (stored.pixels == nullptr) store.remove(name);
    return stored.pixels;
}

}  // namespace oc
