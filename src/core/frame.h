// The execution frame: the image a module call works on, the library's frame buffers, the region
// backup, the stored "Source" image, and the services modules call while they run.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/lock.h"

namespace oc {

// The frame buffers are never sized below 320 x 240 x 3 bytes.
constexpr int kMinimumFrameWidth = 320;
constexpr int kMinimumFrameHeight = 240;
constexpr std::uint32_t kMinimumFrameBytes = kMinimumFrameWidth * kMinimumFrameHeight * 3;
// Largest side setFrameSize accepts; larger requests are clamped to it.
constexpr int kMaxFrameSide = 10000;
// Largest image the library handles: width x height x 3 must not exceed this many bytes.
constexpr std::size_t kMaxImageBytes = 0x7FFFFFFF;

// Caller codes of ensureFrameBuffers; they appear only in the "Alloc" trace line.
enum FrameCaller : int {
    kCallerSelectImage = 1,
    kCallerSetFrameSize = 2,
    kCallerExecuteGrayscale = 5,
    kCallerExecute = 6,
    kCallerAnnotate = 7,
    kCallerWorkingImage = 8,
};

// The one process-wide frame. Fields are read by modules and the exported functions; the buffers
// are changed only through the functions below.
struct ExecutionFrame {
    unsigned char* image = nullptr;       // the image being processed
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t counter = 0;            // oc_execute / oc_executeGrayscale calls that reached a module
    std::uint32_t capacity = 0;           // bytes the frame buffers are sized for; 0 before allocation
    unsigned char* ownImage = nullptr;    // the library's image buffer; only this one is ever freed
    unsigned char* auxiliary = nullptr;   // one byte per image byte, scratch for modules
    void* wide = nullptr;                 // four bytes per image byte, scratch for modules
    unsigned char* regionBackup = nullptr;  // the composite while a module runs on regions
    std::uint32_t regionBackupCapacity = 0;
    unsigned char* sourceImage = nullptr;  // the stored "Source" image
    std::int32_t sourceWidth = 0;
    std::int32_t sourceHeight = 0;
    std::size_t sourceCapacity = 0;
    // The buffer the host handed to the exported call now running, and how many bytes it described
    // (width x height x 3). Null outside such a call. The frame never reads a buffer it does not own
    // beyond these bytes, and a module that needs more gets the library's own buffer instead.
    unsigned char* callerImage = nullptr;
    std::size_t callerBytes = 0;
};

ExecutionFrame& executionFrame();
// Taken around every allocation and release of the frame buffers.
Lock& frameLock();

// width x height x bytesPerPixel, or 0 when a side is below 1 or the total exceeds kMaxImageBytes.
std::size_t imageBytes(int width, int height, int bytesPerPixel = 3);

// Sizes the frame buffers for width x height (rounded up to 4 bytes, never below 320 x 240 x 3);
// nothing when that is already the capacity. The current image is carried into the new own buffer
// (only bytes the library owns or the current caller described) and becomes it. Returns false, with
// the frame left as it was, when a side is negative, the size is too large, or memory runs out
// (reported as "Sorry, out of Memory! ..."; the host process is never ended).
bool ensureFrameBuffers(int width, int height, int callerCode);
// Frees the own image, auxiliary and wide buffers; capacity becomes 0.
void releaseFrameBuffers();
// Makes the region backup hold at least `bytes`; false (reported) when memory runs out.
bool reserveRegionBackup(std::size_t bytes);
void releaseRegionBackup();

// The module's buffer pointers that setFrameSize and makeFrameRoom update when the buffers move.
struct FrameBufferPointers {
    unsigned char** image = nullptr;
    void** wide = nullptr;
    unsigned char** auxiliary = nullptr;
    // Further pointers into any of the three buffers; each keeps its offset in the moved buffer.
    unsigned char** inside[3] = {};
};

// A module changes the image size to width x height (each clamped to 1 ... 10000), publishes
// "IMAGE_WIDTH" and "IMAGE_HEIGHT" and gets the current image back. When the new size needs more
// bytes than the frame buffers hold they grow; when it needs more than the host's buffer of the
// running call holds, the image moves into the library's own buffer with its contents copied, so a
// module never writes past the host's buffer. Either way the pointers are updated. Returns null,
// with the frame size unchanged, when the room cannot be made.
unsigned char* setFrameSize(int width, int height, const FrameBufferPointers& pointers = {});
// Makes the frame buffers large enough for width x height (each side capped at 9999) without
// changing the frame size, and hands back the current image and work buffers. False when the room
// cannot be made.
bool makeFrameRoom(int width, int height, const FrameBufferPointers& pointers = {});

// An image a module selected: null pixels and 0 x 0 when it does not exist or cannot be made.
struct SelectedImage {
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// Picks the image a module's source parameter names; the first rule that applies decides:
//   number <= 0                       the current image (cleared to 0 first when `blank`)
//   number 1 or name "Source"         the stored source image (null before one was stored)
//   number 2, "Current" or empty name the current image
//   number 3 with a module buffer     that buffer, replaced by a zero-filled one of the current
//                                     size when its capacity (bytes) is smaller; current size
//   a stored image name               that image; the frame buffers are first made large enough
//   any other name                    a new zero-filled stored image of the current size
// Names are compared without regard to case; a null name counts as empty.
SelectedImage selectImage(int number, const char* name, unsigned char* current, int width, int height, bool blank,
                          unsigned char** moduleBuffer = nullptr, std::size_t* moduleCapacity = nullptr);

// Keeps a copy of a colour image as the "Source" image and publishes its size. False (the previous
// source kept) for null pixels, a bad size or when memory runs out.
bool storeSourceImage(const unsigned char* pixels, int width, int height);
// Stores a copy of a colour image under `name` and returns the stored pixels. Null pixels, a side
// below 1 or a null or empty name remove the name and return null; "Source" stores the source
// image. When memory runs out the name is removed and null returned.
unsigned char* storeMarkedImage(const char* name, const unsigned char* pixels, int width, int height);

}  // namespace oc
