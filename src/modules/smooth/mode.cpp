// Mode: replaces each pixel by the most frequent color around it.
//
// Colours are compared through keys that keep the top 5 bits of each byte (15-bit keys). Over the
// window (placed and cut at the image edges as box_filters.h says, side 2 ... 32) the pixels are
// counted in row order per key, and the pixel takes the whole colour of the window pixel at which
// a key first reached the highest count. When no 15-bit key repeats in the window, the coarser
// keys of 4, 3 and then 2 bits per byte decide the same way, the finest that repeats; when none
// repeats, the pixel keeps its own colour.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/smooth/box_filters.h"
#include "vars/value_text.h"

namespace oc::modules {

namespace {

constexpr IntRange kModeSideRange{2, 32};
constexpr int kKeyBitsPerByte[] = {5, 4, 3, 2};

// The 15-bit key of a colour: the top 5 bits of each byte.
std::uint16_t fineKey(const unsigned char* pixel) {
    return static_cast<std::uint16_t>(((pixel[0] >> 3) << 10) | ((pixel[1] >> 3) << 5) | (pixel[2] >> 3));
}

// The key of `bits` (2 ... 5) bits per byte, from a 15-bit key.
unsigned coarserKey(unsigned key, int bits) {
    const int drop = 5 - bits;
    return ((key >> 10 >> drop) << (2 * bits)) | ((((key >> 5) & 31) >> drop) << bits) | ((key & 31) >> drop);
}

// Counts the keys of `bits` bits per byte over a window in row order. Returns the pixel (row-major
// index) at which a key first reached the highest count, or -1 when no key repeats. Leaves the
// counts at 0.
long modalPixel(const std::uint16_t* keys, int width, smooth::Span rows, smooth::Span columns, int bits,
                std::vector<std::uint16_t>& counts) {
    long chosen = -1;
    int highest = 1;
    for (int y = rows.first; y <= rows.last; ++y) {
        for (int x = columns.first; x <= columns.last; ++x) {
            const long at = static_cast<long>(y) * width + x;
            const int count = ++counts[coarserKey(keys[at], bits)];
            if (count > highest) {
                highest = count;
                chosen = at;
            }
        }
    }
    for (int y = rows.first; y <= rows.last; ++y) {
        for (int x = columns.first; x <= columns.last; ++x) counts[coarserKey(keys[static_cast<long>(y) * width + x], bits)] = 0;
    }
    return chosen;
}

}  // namespace

class ModeCore final : public virtual ModuleCore {
public:
    ModeCore() { declareText("filter_size", filterSize_, "3"); }

    int process(unsigned char* image, void* wide, unsigned char* spare, int width, int height, int) override {
        if (width < 1 || height < 1) return 1;
        const int n = kModeSideRange.clamp(resolveInteger(filterSize_.c_str()));
        const std::size_t pixels = static_cast<std::size_t>(width) * height;
        auto* keys = static_cast<std::uint16_t*>(wide);
        for (std::size_t i = 0; i < pixels; ++i) keys[i] = fineKey(image + i * 3);
        std::memcpy(spare, image, pixels * 3);
        counts_.assign(std::size_t{1} << 15, 0);
        std::vector<smooth::Span> columns(static_cast<std::size_t>(width));
        for (int x = 0; x < width; ++x) columns[x] = smooth::windowAround(x, n, width);
        for (int y = 0; y < height; ++y) {
            const smooth::Span rows = smooth::windowAround(y, n, height);
            for (int x = 0; x < width; ++x) {
                const long chosen = modeOfWindow(keys, width, rows, columns[x]);
                if (chosen >= 0) std::memcpy(image + (static_cast<std::size_t>(y) * width + x) * 3, spare + chosen * 3, 3);
            }
        }
        return 1;
    }

private:
    // The pixel whose colour the window takes, from the finest keys that repeat; -1 when none does.
    long modeOfWindow(const std::uint16_t* keys, int width, smooth::Span rows, smooth::Span columns) {
        for (int bits : kKeyBitsPerByte) {
            const long chosen = modalPixel(keys, width, rows, columns, bits, counts_);
            if (chosen >= 0) return chosen;
        }
        return -1;
    }

    std::string filterSize_;
    std::vector<std::uint16_t> counts_;  // per key, 0 between windows
};

namespace {
constexpr const char* kInputs =
    "filter_size,int,2;32,Filter Size,Options,The width and height of the window around each pixel\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ModeCoreDefinition = {
    "ModeCore", "Filters",
    "Replaces each pixel by the most frequent color in its neighborhood.",
    "Mode.php", kInputs, kOutputs, &createModule<ModeCore>};

}  // namespace oc::modules
