/*
 * Keeps named RGB images for the whole process. A Hashtable maps each name to the bytes of a
 * pointer to a heap record: a 16-byte header (32-bit width, height and two zero words) followed by
 * three bytes per pixel. find decodes that pointer into a view of the pixels after the header. put
 * overwrites a same-size record in place; otherwise it fills a new record, enters its pointer and
 * only then frees the old one. remove drops the entry before freeing, and the destructor frees
 * every record still entered.
 */
#include "core/marked_images.h"

#include <cstdint>
#include <cstring>

#include "core/frame.h"
#include "platform/memory.h"
#include "platform/report.h"

namespace oc {
namespace {

constinit MarkedImageStore g_store;

constexpr std::size_t kHeaderBytes = 16;  // width, height, two reserved words

unsigned char* recordOf(const EntryView& entry) {
    unsigned char* record = nullptr;
    // Any entry that is not Bytes, or is shorter than a pointer, reads as no record, so find and
    // put treat it as absent.
    if (entry.kind == ValueKind::Bytes && entry.valueLength >= sizeof record)
        std::memcpy(&record, entry.value, sizeof record);
    return record;
}

StoredImage imageOf(unsigned char* record) {
    if (record == nullptr) return {};
    std::int32_t size[2];
    std::memcpy(size, record, sizeof size);
    return {record + kHeaderBytes, size[0], size[1]};
}

unsigned char* newRecord(int width, int height) {
    // Rows get 4 bytes of slack: a record takes (3 x width + 4) x height + 16 bytes.
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(width) + 4;
    // Example: width 2 and height 3 give rowBytes 10, and 10 x 3 + 16 = 46 bytes.
    const std::size_t bytes = rowBytes * static_cast<std::size_t>(height) + kHeaderBytes;
    auto* record = static_cast<unsigned char*>(checkedAlloc(bytes));
    if (record == nullptr) return nullptr;
    const std::int32_t header[4] = {width, height, 0, 0};
    std::memcpy(record, header, sizeof header);
    return record;
}

// Writes `count` pixels: zeros for null, gray bytes tripled, or colour pixels (possibly overlapping).
void writePixels(unsigned char* target, const unsigned char* pixels, std::size_t count, int bytesPerPixel) {
    if (pixels == nullptr) {
        std::memset(target, 0, 3 * count);
    } else if (bytesPerPixel == 1) {
        for (std::size_t i = 0; i < count; ++i) target[3 * i] = target[3 * i + 1] = target[3 * i + 2] = pixels[i];
    } else {
        // memmove rather than memcpy, because when put rewrites a same-size record in place,
        // `pixels` may overlap the target.
        std::memmove(target, pixels, 3 * count);
    }
}

}  // namespace

MarkedImageStore& markedImageStore() { return g_store; }

MarkedImageStore::~MarkedImageStore() {
    for (int slot = names_.nextSlot(-1); slot >= 0; slot = names_.nextSlot(slot))
        checkedFree(recordOf(names_.entryAt(slot)));
}

StoredImage MarkedImageStore::find(const char* name) {
    if (name == nullptr || *name == '\0') return {};
    return imageOf(recordOf(names_.lookup(name)));
}

StoredImage MarkedImageStore::put(const char* name, const unsigned char* pixels, int width, int height,
                                  int bytesPerPixel) {
    if (name == nullptr || *name == '\0') return {};
    if (imageBytes(width, height) == 0) {
        reportError("The image \"%s\" of %d x %d pixels cannot be stored.", name, width, height);
        return {};
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    unsigned char* old = recordOf(names_.lookup(name));
    const StoredImage oldImage = imageOf(old);
    // For the same size, the pixels are rewritten in place, so the record address and any views
    // returned earlier stay the same.
    if (old != nullptr && oldImage.width == width && oldImage.height == height) {
        writePixels(oldImage.pixels, pixels, count, bytesPerPixel);
        return oldImage;
    }
    unsigned char* record = newRecord(width, height);
    if (record == nullptr) {
        reportError("Out of memory storing the image \"%s\" of %d x %d pixels.", name, width, height);
        return {};
    }
    writePixels(record + kHeaderBytes, pixels, count, bytesPerPixel);
    if (!names_.putValue(name, &record, 0, sizeof record, ValueKind::Bytes)) {
        checkedFree(record);
        // When the failed insert left the name no longer pointing at old, no entry refers to old
        // any more, so it is freed here.
        if (old != nullptr && recordOf(names_.lookup(name)) != old) checkedFree(old);
        reportError("The image \"%s\" could not be entered into the image store.", name);
        return {};
    }
    checkedFree(old);
    return imageOf(record);
}

void MarkedImageStore::remove(const char* name) {
    if (name == nullptr || *name == '\0') return;
    unsigned char* record = recordOf(names_.lookup(name));
    if (record == nullptr) return;
    names_.remove(name);
    checkedFree(record);
}

}  // namespace oc
