// Stored ("marked") images and the working image, as the host sees them.
#include <cstring>

#include "core/frame.h"
#include "core/marked_images.h"
#include "oculane/oculane.h"
#include "platform/report.h"

namespace oc {
namespace {

// A null or empty name stores nothing; the store reports bad sizes and memory failures and then
// keeps the previous image of that name.
void storeHostImage(const char* function, const char* name, const unsigned char* image, int width, int height,
                    int bytesPerPixel) {
    if (name == nullptr || *name == '\0') return;
    if (image == nullptr) {
        reportError("%s: no image given for \"%s\".", function, name);
        return;
    }
    markedImageStore().put(name, image, width, height, bytesPerPixel);
}

}  // namespace
}  // namespace oc

void oc_setMarkedImage(const char* name, const unsigned char* image, int width, int height) {
    oc::storeHostImage("oc_setMarkedImage", name, image, width, height, 3);
}

void oc_setGrayMarkedImage(const char* name, const unsigned char* image, int width, int height) {
    oc::storeHostImage("oc_setGrayMarkedImage", name, image, width, height, 1);
}

// Width and height are written (through the pointers given) whenever the name is known, also when
// the buffer then proves too small or is null.
bool oc_getMarkedImage(const char* name, unsigned char* buffer, int* width, int* height, int size) {
    const oc::StoredImage stored = oc::markedImageStore().find(name);
    if (stored.pixels == nullptr) return false;
    if (width != nullptr) *width = stored.width;
    if (height != nullptr) *height = stored.height;
    const std::size_t bytes = oc::imageBytes(stored.width, stored.height);
    if (buffer == nullptr || size < 0 || bytes > static_cast<std::size_t>(size)) return false;
    std::memcpy(buffer, stored.pixels, bytes);
    return true;
}

// Always the library's own buffer, sized exactly for width x height; the frame's current image
// becomes that buffer. A side below 1 or a size too large is refused with null.
unsigned char* oc_allocWorkingImage(int width, int height) {
    if (oc::imageBytes(width, height) == 0) {
        oc::reportError("oc_allocWorkingImage: an image of %d x %d pixels is not valid.", width, height);
        return nullptr;
    }
    if (!oc::ensureFrameBuffers(width, height, oc::kCallerWorkingImage)) return nullptr;
    oc::ExecutionFrame& frame = oc::executionFrame();
    frame.image = frame.ownImage;
    return frame.ownImage;
}
