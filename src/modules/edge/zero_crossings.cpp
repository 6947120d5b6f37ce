#include "modules/edge/zero_crossings.h"

#include <cstddef>
#include <cstring>

namespace oc::edge {

template <typename Value>
void markZeroCrossings(const Value* values, unsigned char* image, int width, int height) {
    if (width < 1 || height < 1) return;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    std::memset(image, 0, rowBytes * height);
    if (width < 3 || height < 3) return;  // no interior pixel
    for (int y = 1; y < height - 1; ++y) {
        const Value* row = values + y * rowBytes;
        const Value* above = row - rowBytes;
        const Value* below = row + rowBytes;
        unsigned char* out = image + y * rowBytes;
        for (std::size_t i = 3; i < rowBytes - 3; ++i) {
            // The bitwise or of the neighbours has the sign bit set exactly when one of them is below 0.
            const int neighbours = above[i - 3] | above[i] | above[i + 3] | row[i - 3] | row[i + 3] | below[i - 3] |
                                   below[i] | below[i + 3];
            out[i] = row[i] > 0 && neighbours < 0 ? 255 : 0;
        }
    }
}

template void markZeroCrossings<std::int16_t>(const std::int16_t*, unsigned char*, int, int);
template void markZeroCrossings<std::int8_t>(const std::int8_t*, unsigned char*, int, int);

}  // namespace oc::edge
