// Flatten: evens out uneven lighting by removing a heavily blurred copy of the image.
//
// The lighting is estimated per byte as the box mean (box_filters.h) of side 2 x "radius" + 1
// around each pixel ("radius" clamped to 1 ... 500; the box is cut at the image edges). The level
// the image is brought to is the byte's mean over the whole image, rounded, so an evenly lit image
// keeps its brightness:
//   Subtract: value - lighting + level + "offset"
//   Divide:   value * level / lighting (rounded; a lighting of 0 counts as 1) + "offset"
// clamped to 0 ... 255; "offset" is clamped to 0 ... 255. Another mode leaves the image as it is.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/smooth/box_filters.h"

namespace oc::modules {

class FlattenCore final : public virtual ModuleCore {
public:
    FlattenCore() {
        declareInt("radius", radius_, kDefaultRadius);
        declareInt("offset", offset_, 0);
        declareInt("mode", mode_, kSubtract);
    }

    int process(unsigned char* image, void*, unsigned char* spare, int width, int height, int) override {
        if (width < 1 || height < 1 || (mode_ != kSubtract && mode_ != kDivide)) return 1;
        const int side = 2 * kRadiusRange.clamp(radius_) + 1;
        lighting_.apply(image, spare, width, height, side);
        const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
        const std::array<int, 3> level = byteMeans(image, bytes);
        const int offset = kOffsetRange.clamp(offset_);
        if (mode_ == kSubtract) {
            subtractLighting(image, spare, bytes, {level[0] + offset, level[1] + offset, level[2] + offset});
        } else {
            divideByLighting(image, spare, bytes, level, offset);
        }
        return 1;
    }

private:
    enum Mode { kSubtract = 0, kDivide = 1 };
    static constexpr IntRange kRadiusRange{1, 500};
    static constexpr IntRange kOffsetRange{0, 255};
    static constexpr int kDefaultRadius = 15;

    static unsigned char clampedByte(int value) { return static_cast<unsigned char>(std::clamp(value, 0, 255)); }

    // value - lighting + shift of the byte, clamped.
    static void subtractLighting(unsigned char* image, const unsigned char* lighting, std::size_t bytes,
                                 const std::array<int, 3>& shift) {
        for (std::size_t i = 0; i < bytes; i += 3) {
            for (int c = 0; c < 3; ++c) image[i + c] = clampedByte(image[i + c] - lighting[i + c] + shift[c]);
        }
    }

    // value * level / lighting rounded to the nearest integer (a lighting of 0 counts as 1), plus
    // the offset, clamped.
    static void divideByLighting(unsigned char* image, const unsigned char* lighting, std::size_t bytes,
                                 const std::array<int, 3>& level, int offset) {
        for (std::size_t i = 0; i < bytes; i += 3) {
            for (int c = 0; c < 3; ++c) {
                const int divisor = std::max<int>(lighting[i + c], 1);
                image[i + c] = clampedByte((image[i + c] * level[c] + divisor / 2) / divisor + offset);
            }
        }
    }

    // The mean of each of the three bytes over the image, rounded to the nearest integer.
    static std::array<int, 3> byteMeans(const unsigned char* image, std::size_t bytes) {
        std::array<std::uint64_t, 3> sums{};
        for (std::size_t i = 0; i < bytes; i += 3) {
            for (int c = 0; c < 3; ++c) sums[c] += image[i + c];
        }
        const std::uint64_t pixels = bytes / 3;
        std::array<int, 3> means{};
        for (int c = 0; c < 3; ++c) means[c] = static_cast<int>((sums[c] + pixels / 2) / pixels);
        return means;
    }

    int radius_ = kDefaultRadius;
    int offset_ = 0;
    int mode_ = kSubtract;
    smooth::BoxMeanFilter lighting_;
};

namespace {
constexpr const char* kInputs =
    "radius,int,1;500,Radius,Options,The blur radius used to estimate the background lighting\n"
    "offset,int,0;255,Offset,Options,The intensity added after the background is removed\n"
    "mode,list,0:Subtract;1:Divide,Mode,Options,How the background estimate is removed\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition FlattenCoreDefinition = {
    "FlattenCore", "Filters",
    "Evens out uneven lighting by removing a heavily blurred copy of the image.",
    "Flatten.php", kInputs, kOutputs, &createModule<FlattenCore>};

}  // namespace oc::modules
