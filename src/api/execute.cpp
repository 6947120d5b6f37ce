// Running modules: oc_execute, oc_executeGrayscale (with and without regions of interest) and
// oc_annotate.
//
// Regions: a region covers the columns x ... x + width and the rows y ... y + height (both
// corners included, corners in either order), clamped to the frame. Each region is cut out of the
// host's buffer (its rows moved to the start, without gaps), processed at the cut size, and put
// back into a composite of the whole frame at the place it was cut from; the composite then goes
// into the host's buffer. While a region is processed the frame describes the cut image.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "api/host.h"
#include "core/frame.h"
#include "core/module_core.h"
#include "oculane/oculane.h"
#include "platform/report.h"

namespace oc {
namespace {

// The host's image of one call.
struct CallerImage {
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::size_t bytes = 0;  // width x height x 3, also for grayscale images
};

// Reads the host's arguments; reports what is wrong and returns false when they describe no image.
bool readCallerImage(const char* function, unsigned char** image, int* width, int* height, CallerImage& caller) {
    if (image == nullptr || width == nullptr || height == nullptr || *image == nullptr) {
        reportError("%s: the image or its size is missing.", function);
        return false;
    }
    const std::size_t bytes = imageBytes(*width, *height);
    if (bytes == 0) {
        reportError("%s: an image of %d x %d pixels is not valid.", function, *width, *height);
        return false;
    }
    caller = {*image, *width, *height, bytes};
    return true;
}

// Names the host's buffer as the one the frame may read, for the duration of the call.
class CallerScope {
public:
    explicit CallerScope(const CallerImage& caller) {
        executionFrame().callerImage = caller.pixels;
        executionFrame().callerBytes = caller.bytes;
    }
    ~CallerScope() {
        executionFrame().callerImage = nullptr;
        executionFrame().callerBytes = 0;
    }
    CallerScope(const CallerScope&) = delete;
    CallerScope& operator=(const CallerScope&) = delete;
};

void setFrameImage(unsigned char* pixels, int width, int height) {
    ExecutionFrame& frame = executionFrame();
    frame.image = pixels;
    frame.width = width;
    frame.height = height;
}

void loadChangedParameters(ModuleCore& module) {
    if (!module.changed) return;
    module.loadParameters();
    module.changed = false;
}

void handBackFrame(unsigned char** image, int* width, int* height) {
    const ExecutionFrame& frame = executionFrame();
    *image = frame.image;
    *width = frame.width;
    *height = frame.height;
}

std::size_t pixelCount(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// Gray bytes to colour pixels in place, each byte written three times, last pixel first.
void expandGray(unsigned char* pixels, std::size_t count) {
    for (std::size_t i = count; i-- > 0;) {
        const unsigned char value = pixels[i];
        pixels[3 * i + 2] = value;
        pixels[3 * i + 1] = value;
        pixels[3 * i] = value;
    }
}

// Colour pixels to gray in place by their middle byte, first pixel first.
void reduceToGray(unsigned char* pixels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) pixels[i] = pixels[3 * i + 1];
}

// A region clamped to the frame.
struct Rect {
    int x, y, width, height;
};

Rect clampRegion(const RoiList& regions, int i, int frameWidth, int frameHeight) {
    std::int64_t x0 = regions.x[i], x1 = x0 + regions.width[i];
    std::int64_t y0 = regions.y[i], y1 = y0 + regions.height[i];
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    x0 = std::clamp<std::int64_t>(x0, 0, frameWidth - 1);
    x1 = std::clamp<std::int64_t>(x1, 0, frameWidth - 1);
    y0 = std::clamp<std::int64_t>(y0, 0, frameHeight - 1);
    y1 = std::clamp<std::int64_t>(y1, 0, frameHeight - 1);
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0 + 1), static_cast<int>(y1 - y0 + 1)};
}

// Moves the rows of `rect` to the start of `image` (frameWidth pixels a row), without gaps.
void cutRect(unsigned char* image, int frameWidth, const Rect& rect, int bytesPerPixel) {
    const std::size_t rowBytes = static_cast<std::size_t>(rect.width) * bytesPerPixel;
    const std::size_t stride = static_cast<std::size_t>(frameWidth) * bytesPerPixel;
    for (int row = 0; row < rect.height; ++row) {
        const std::size_t from = (static_cast<std::size_t>(rect.y) + row) * stride +
                                 static_cast<std::size_t>(rect.x) * bytesPerPixel;
        std::memmove(image + row * rowBytes, image + from, rowBytes);
    }
}

// Copies a width x height block (rows without gaps) into `target` with its first pixel at (x, y);
// columns and rows outside the target are skipped.
void putBlock(unsigned char* target, int targetWidth, int targetHeight, const unsigned char* block, int width,
              int height, int x, int y, int bytesPerPixel) {
    const int firstColumn = std::max(0, -x), endColumn = std::min(width, targetWidth - x);
    const int firstRow = std::max(0, -y), endRow = std::min(height, targetHeight - y);
    if (firstColumn >= endColumn) return;
    const std::size_t bytes = static_cast<std::size_t>(endColumn - firstColumn) * bytesPerPixel;
    for (int row = firstRow; row < endRow; ++row) {
        const std::size_t to = (static_cast<std::size_t>(y + row) * targetWidth + x + firstColumn) * bytesPerPixel;
        const std::size_t from = (static_cast<std::size_t>(row) * width + firstColumn) * bytesPerPixel;
        std::memcpy(target + to, block + from, bytes);
    }
}

void runWhole(ModuleCore& module, const CallerImage& caller, int bytesPerPixel) {
    ExecutionFrame& frame = executionFrame();
    if (bytesPerPixel == 1) expandGray(caller.pixels, pixelCount(caller.width, caller.height));
    const int result = module.process(caller.pixels, frame.wide, frame.auxiliary, caller.width, caller.height, 0);
    recordProcessResult(&module, result);
    if (bytesPerPixel == 1) reduceToGray(frame.image, pixelCount(frame.width, frame.height));
}

// Runs the module once per region over a composite kept in the region backup. A module that
// changes the size inside a region has its new image put back, clipped to the frame.
void runRegions(ModuleCore& module, const CallerImage& caller, int bytesPerPixel) {
    ExecutionFrame& frame = executionFrame();
    unsigned char* composite = frame.regionBackup;
    const std::size_t compositeBytes = pixelCount(caller.width, caller.height) * bytesPerPixel;
    std::memcpy(composite, caller.pixels, compositeBytes);
    const int count = std::clamp(module.regions.count, 0, kMaxRegions);
    for (int i = 0; i < count; ++i) {
        if (i > 0) std::memcpy(caller.pixels, composite, compositeBytes);
        const Rect rect = clampRegion(module.regions, i, caller.width, caller.height);
        cutRect(caller.pixels, caller.width, rect, bytesPerPixel);
        if (bytesPerPixel == 1) expandGray(caller.pixels, pixelCount(rect.width, rect.height));
        setFrameImage(caller.pixels, rect.width, rect.height);
        const int result = module.process(caller.pixels, frame.wide, frame.auxiliary, rect.width, rect.height, 0);
        recordProcessResult(&module, result);
        if (bytesPerPixel == 1) reduceToGray(frame.image, pixelCount(frame.width, frame.height));
        putBlock(composite, caller.width, caller.height, frame.image, frame.width, frame.height, rect.x, rect.y,
                 bytesPerPixel);
    }
    std::memcpy(caller.pixels, composite, compositeBytes);
    setFrameImage(caller.pixels, caller.width, caller.height);
}

// oc_execute and oc_executeGrayscale: bytesPerPixel 3 or 1.
void runModule(const char* function, void* handle, unsigned char** image, int* width, int* height, int bytesPerPixel,
               int callerCode) {
    if (handle == nullptr) return;
    CallerImage caller;
    if (!readCallerImage(function, image, width, height, caller)) return;
    ModuleCore& module = *static_cast<ModuleCore*>(handle);
    const bool withRegions = module.regions.count > 0;
    if (withRegions && !reserveRegionBackup(caller.bytes)) return;

    CallerScope scope(caller);
    ExecutionFrame& frame = executionFrame();
    if (caller.bytes > frame.capacity && !ensureFrameBuffers(caller.width, caller.height, callerCode)) return;
    setFrameImage(caller.pixels, caller.width, caller.height);
    ++frame.counter;
    loadChangedParameters(module);
    if (withRegions)
        runRegions(module, caller, bytesPerPixel);
    else
        runWhole(module, caller, bytesPerPixel);
    handBackFrame(image, width, height);
}

}  // namespace
}  // namespace oc

void oc_execute(void* module, unsigned char** image, int* width, int* height) {
    oc::runModule("oc_execute", module, image, width, height, 3, oc::kCallerExecute);
}

void oc_executeGrayscale(void* module, unsigned char** image, int* width, int* height) {
    oc::runModule("oc_executeGrayscale", module, image, width, height, 1, oc::kCallerExecuteGrayscale);
}

// Annotation runs on the whole image, without regions, and does not count frames. The frame
// buffers take the image's exact size, so the image may come back in the library's buffer.
void oc_annotate(void* handle, unsigned char** image, int* width, int* height) {
    if (handle == nullptr) return;
    oc::CallerImage caller;
    if (!oc::readCallerImage("oc_annotate", image, width, height, caller)) return;
    oc::ModuleCore& module = *static_cast<oc::ModuleCore*>(handle);
    oc::CallerScope scope(caller);
    oc::setFrameImage(caller.pixels, caller.width, caller.height);
    if (!oc::ensureFrameBuffers(caller.width, caller.height, oc::kCallerAnnotate)) return;
    oc::loadChangedParameters(module);
    oc::ExecutionFrame& frame = oc::executionFrame();
    module.annotate(frame.image, frame.wide, frame.auxiliary, frame.width, frame.height, 0);
    oc::handBackFrame(image, width, height);
}
