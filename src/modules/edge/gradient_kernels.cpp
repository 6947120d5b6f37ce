/*
 * Holds the two shared helpers that are not templates: copyImage duplicates the whole
 * three-byte-per-pixel image for neighbourhood reads, and clearOutside blackens everything outside
 * an Area. Both do nothing when the width or height is below 1.
 */
#include "modules/edge/gradient_kernels.h"

#include <cstring>

namespace oc::edge {

void copyImage(const unsigned char* image, unsigned char* copy, int width, int height) {
    if (width < 1 || height < 1) return;
    std::memcpy(copy, image, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
}

void clearOutside(unsigned char* image, int width, int height, Area area) {
    if (width < 1 || height < 1) return;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        unsigned char* row = image + static_cast<std::size_t>(y) * rowBytes;
        if (area.empty() || y < area.firstY || y > area.lastY) {
            std::memset(row, 0, rowBytes);
            continue;
        }
        // For a row inside the area, only the side margins are cleared. With width 5 and columns
        // 1..3, pixels 0 and 4 become black.
        std::memset(row, 0, static_cast<std::size_t>(area.firstX) * 3);
        std::memset(row + (static_cast<std::size_t>(area.lastX) + 1) * 3, 0,
                    static_cast<std::size_t>(width - 1 - area.lastX) * 3);
    }
}

}  // namespace oc::edge
