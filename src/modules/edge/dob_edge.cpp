// DoB_Edge: marks the zero crossings of the difference of two box means.
//
// Boxes are placed like the box filters' windows (modules/smooth/box_filters.h): centred for an odd
// side, one more row and column before the pixel than after it for an even side. Only pixels whose
// larger box lies wholly inside the image get a sign; the others count as 0. The integral image
// sums wrap around in 32 bits, which keeps every box sum exact however large the frame: a box holds
// at most 1000 x 1000 x 255 < 2^32. The work buffer holds the integral image (one 32-bit sum per
// image byte), the spare image the signs.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/catalog_text.h"
#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/edge/area_divider.h"
#include "modules/edge/zero_crossings.h"
#include "modules/smooth/box_filters.h"
#include "vars/value_text.h"

namespace oc::modules {

namespace {

constexpr IntRange kSideRange{1, 1000};

// Per byte, the sum of every pixel at or above and left of (x, y), both included, modulo 2^32.
void buildIntegral(const unsigned char* image, std::uint32_t* integral, int width, int height) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = image + y * rowBytes;
        std::uint32_t* sums = integral + y * rowBytes;
        std::uint32_t running[3] = {0, 0, 0};
        for (std::size_t i = 0; i < rowBytes; i += 3) {
            for (int byte = 0; byte < 3; ++byte) {
                running[byte] += row[i + byte];
                sums[i + byte] = y == 0 ? running[byte] : running[byte] + sums[i + byte - rowBytes];
            }
        }
    }
}

// Writes into `strip`, per byte, the sums over the rows `rows` of all columns up to x included, at
// (x + 1) * 3 + byte; entries 0..2 are 0. A box's sum is then the difference of two entries.
void sumColumnsOverRows(const std::uint32_t* integral, std::size_t rowBytes, smooth::Span rows,
                        std::vector<std::uint32_t>& strip) {
    strip.resize(rowBytes + 3);
    strip[0] = strip[1] = strip[2] = 0;
    const std::uint32_t* last = integral + rows.last * rowBytes;
    if (rows.first == 0) {
        std::copy(last, last + rowBytes, strip.begin() + 3);
        return;
    }
    const std::uint32_t* before = integral + (rows.first - 1) * rowBytes;
    for (std::size_t i = 0; i < rowBytes; ++i) strip[i + 3] = last[i] - before[i];
}

// The windows of side n at every position of a line of `size`, cut to the line as box_filters.h
// places them.
std::vector<smooth::Span> windowsAlong(int size, int n) {
    std::vector<smooth::Span> spans(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) spans[i] = smooth::windowAround(i, n, size);
    return spans;
}

}  // namespace

class DoBEdgeCore final : public virtual ModuleCore {
public:
    DoBEdgeCore() {
        declareText("filter_size", filterSize_, "5");
        declareText("filter_size_2", filterSize2_, "30");
    }

    int process(unsigned char* image, void* wide, unsigned char* spare, int width, int height, int) override {
        if (width < 1 || height < 1) return 1;
        const int first = kSideRange.clamp(resolveInteger(filterSize_.c_str()));
        const int second = kSideRange.clamp(resolveInteger(filterSize2_.c_str()));
        auto* integral = static_cast<std::uint32_t*>(wide);
        auto* signs = reinterpret_cast<std::int8_t*>(spare);
        buildIntegral(image, integral, width, height);
        storeSigns(integral, signs, width, height, first, second);
        edge::markZeroCrossings(signs, image, width, height);
        return 1;
    }

private:
    // The sign of mean(first box) - mean(second box) per byte where the larger box fits, else 0.
    void storeSigns(const std::uint32_t* integral, std::int8_t* signs, int width, int height, int first, int second) {
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
        std::memset(signs, 0, rowBytes * height);
        const std::vector<smooth::Span> columns1 = windowsAlong(width, first), columns2 = windowsAlong(width, second);
        const std::vector<smooth::Span> rows1 = windowsAlong(height, first), rows2 = windowsAlong(height, second);
        const int larger = first > second ? first : second;
        const std::vector<smooth::Span>& largerColumns = first > second ? columns1 : columns2;
        const std::vector<smooth::Span>& largerRows = first > second ? rows1 : rows2;
        const edge::AreaDivider area1(static_cast<std::uint32_t>(first * first));
        const edge::AreaDivider area2(static_cast<std::uint32_t>(second * second));
        for (int y = 0; y < height; ++y) {
            if (largerRows[y].count() != larger) continue;
            sumColumnsOverRows(integral, rowBytes, rows1[y], strip1_);
            sumColumnsOverRows(integral, rowBytes, rows2[y], strip2_);
            std::int8_t* out = signs + y * rowBytes;
            for (int x = 0; x < width; ++x) {
                if (largerColumns[x].count() != larger) continue;
                const std::size_t from1 = static_cast<std::size_t>(columns1[x].first) * 3;
                const std::size_t to1 = static_cast<std::size_t>(columns1[x].last + 1) * 3;
                const std::size_t from2 = static_cast<std::size_t>(columns2[x].first) * 3;
                const std::size_t to2 = static_cast<std::size_t>(columns2[x].last + 1) * 3;
                for (int byte = 0; byte < 3; ++byte) {
                    const std::uint32_t mean1 = area1.divide(strip1_[to1 + byte] - strip1_[from1 + byte]);
                    const std::uint32_t mean2 = area2.divide(strip2_[to2 + byte] - strip2_[from2 + byte]);
                    out[x * 3 + byte] = static_cast<std::int8_t>(mean1 > mean2 ? 1 : mean1 < mean2 ? -1 : 0);
                }
            }
        }
    }

    std::string filterSize_, filterSize2_;
    std::vector<std::uint32_t> strip1_, strip2_;  // box rows' column sums of the current row (see sumColumnsOverRows)
};

namespace {
constexpr const char* kInputs =
    "filter_size,int,,Filter Size,Options,The side of the first box, from 1 to 1000\n"
    "filter_size_2,int,,Filter Size 2,Options,The side of the second box, from 1 to 1000\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition DoBEdgeCoreDefinition = {
    "DoBEdgeCore", "Edges",
    "Finds edges at the zero crossings of the difference of two box filters.",
    "DoB_Edge.php", kInputs, kOutputs, &createModule<DoBEdgeCore>};

}  // namespace oc::modules
