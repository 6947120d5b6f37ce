// The named stored images ("marked images") that hosts and modules keep for each other.
//
// Each image is one record: width, height and two reserved words (all 32-bit, the reserved ones 0),
// then width x height x 3 pixel bytes. Names are compared without regard to case. Records live
// until the name is replaced or removed, or the process ends.
#pragma once

#include "vars/hashtable.h"

namespace oc {

struct StoredImage {
    unsigned char* pixels = nullptr;  // null when absent
    int width = 0;
    int height = 0;
};

class MarkedImageStore {
public:
    constexpr MarkedImageStore() = default;
    ~MarkedImageStore();
    MarkedImageStore(const MarkedImageStore&) = delete;
    MarkedImageStore& operator=(const MarkedImageStore&) = delete;

    StoredImage find(const char* name);
    // Stores a width x height image under `name`. A record of the same size is overwritten in place;
    // a record of another size is replaced once the new one exists. `pixels` null: the image is
    // filled with 0; bytesPerPixel 1: each gray byte is written three times (3 otherwise). `pixels`
    // may point into the record being replaced. Returns the stored image, or an absent one (and the
    // old record kept) for a null or empty name, a bad size, or when memory runs out (reported).
    StoredImage put(const char* name, const unsigned char* pixels, int width, int height, int bytesPerPixel = 3);
    void remove(const char* name);
    int count() const { return static_cast<int>(names_.count()); }

private:
    Hashtable names_;  // name -> record address, kept as the bytes of the pointer
};

MarkedImageStore& markedImageStore();

}  // namespace oc
