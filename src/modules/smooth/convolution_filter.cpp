// Convolution_Filter: convolves the image with a user kernel of up to 5 x 5 values.
//
// Per byte, the kernel's weighted sum of the values under it is divided by "factor" (rounded
// toward zero), "bias" is added and the result clamped to 0 ... 255. The kernel is
// "filter_width" x "filter_height" values (each 1 ... 5) taken from "filter1" on, row by row, and
// is placed like the box filters' windows (box_filters.h): centred for odd sides, one more column
// or row before the pixel than after it for even sides. Values outside the image repeat the
// nearest edge pixel, so a uniform image keeps its colour under a kernel whose factor is its sum.
// "auto_factor" takes the kernel's sum as the factor; a factor of 0 becomes 1. Nothing overflows:
// the kernel's sum, the factor and the bias are held in 64 bits, the weighted sums in lanes of 16,
// 32 or 64 bits, the narrowest that the kernel's weights cannot overflow, and each lane size
// divides exactly (see Scaling). "green_channel" changes byte 1 only.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "core/catalog_text.h"
#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/smooth/convolution_avx2.h"
#include "platform/cpu_features.h"
#include "vars/value_text.h"

namespace oc::modules {

namespace {

constexpr IntRange kKernelSideRange{1, 5};
constexpr int kMaxTaps = 25;

struct Kernel {
    int width, height;
    const int* weights;  // row by row
};

// The rule applied to a weighted sum.
struct Scaling {
    std::int64_t factor;  // never 0
    std::int64_t bias;

    // 64-bit sums divide as integers. 32-bit sums (which come with a factor of 32 bits) divide in
    // double precision, which the compiler can vectorise, and as exactly: for integers a and b of
    // at most 2^31 in magnitude the rounding error of a / b is below 1 / |b|, the least distance
    // of a fraction a / b from an integer, so the truncated double quotient is the integer one.
    // 16-bit sums divide in single precision for the same reason (|a| < 2^24; a factor that float
    // does not hold exactly exceeds 2^24 and gives the quotient 0 either way). Adding the bias in
    // float can only be inexact beyond 2^24, far from the 0 ... 255 the result is clamped to.
    template <class Sum>
    unsigned char apply(Sum sum) const {
        if constexpr (sizeof(Sum) == sizeof(std::int64_t)) {
            return static_cast<unsigned char>(std::clamp<std::int64_t>(sum / factor + bias, 0, 255));
        } else {
            using Real = std::conditional_t<sizeof(Sum) == sizeof(std::int16_t), float, double>;
            const Real quotient = static_cast<Real>(static_cast<std::int32_t>(static_cast<Real>(sum) / static_cast<Real>(factor)));
            return static_cast<unsigned char>(std::clamp(quotient + static_cast<Real>(bias), Real{0}, Real{255}));
        }
    }
};

// The largest magnitude a weighted sum of bytes under `kernel` can reach.
std::int64_t largestSum(const Kernel& kernel) {
    std::int64_t largest = 0;
    for (int i = 0; i < kernel.width * kernel.height; ++i) largest += std::abs(static_cast<std::int64_t>(kernel.weights[i])) * 255;
    return largest;
}

// Whether sums up to `largest` fit in Sum, so that they can be summed in lanes of its size.
template <class Sum>
bool fitsIn(std::int64_t largest) {
    return largest <= std::numeric_limits<Sum>::max();
}

// One row of the source, `pad` pixels wider on the left and `kernel width - 1 - pad` on the right,
// the added pixels repeating the row's first and last pixels.
void padRow(const unsigned char* row, int width, int kernelWidth, unsigned char* padded) {
    const int pad = kernelWidth / 2;
    for (int i = 0; i < pad; ++i) std::memcpy(padded + static_cast<std::size_t>(i) * 3, row, 3);
    std::memcpy(padded + static_cast<std::size_t>(pad) * 3, row, static_cast<std::size_t>(width) * 3);
    for (int i = pad + width; i < width + kernelWidth - 1; ++i) {
        std::memcpy(padded + static_cast<std::size_t>(i) * 3, row + static_cast<std::size_t>(width - 1) * 3, 3);
    }
}

// Adds one kernel row's weighted values to the sums of a row of bytes: sums[i] gains
// weights[c] x values[i + 3 c] for every column c. The kernel's width is a constant here so that
// the compiler keeps each sum in a register across the columns and vectorises the loop.
template <class Sum, int kernelWidth>
void addKernelRow(Sum* __restrict sums, const unsigned char* __restrict values, const int* weights, std::size_t count) {
    Sum w[kernelWidth];
    for (int c = 0; c < kernelWidth; ++c) w[c] = static_cast<Sum>(weights[c]);
    for (std::size_t i = 0; i < count; ++i) {
        Sum sum = sums[i];
        for (int c = 0; c < kernelWidth; ++c) sum = static_cast<Sum>(sum + w[c] * values[i + 3 * c]);
        sums[i] = sum;
    }
}

template <class Sum>
void addKernelRow(Sum* sums, const unsigned char* values, const int* weights, int kernelWidth, std::size_t count) {
    switch (kernelWidth) {
        case 1: addKernelRow<Sum, 1>(sums, values, weights, count); break;
        case 2: addKernelRow<Sum, 2>(sums, values, weights, count); break;
        case 3: addKernelRow<Sum, 3>(sums, values, weights, count); break;
        case 4: addKernelRow<Sum, 4>(sums, values, weights, count); break;
        default: addKernelRow<Sum, 5>(sums, values, weights, count); break;
    }
}

// The source rows padded for the kernel (padRow), one slot per kernel row. The rows a kernel of
// height h covers at one output row are at most h consecutive rows, which fall in distinct slots
// (row % h), so each source row is padded once as the kernel moves down.
class PaddedRows {
public:
    PaddedRows(const unsigned char* source, int width, const Kernel& kernel)
        : source_(source), width_(width), kernelWidth_(kernel.width),
          paddedBytes_(static_cast<std::size_t>(width + kernel.width - 1) * 3),
          bytes_(paddedBytes_ * kernel.height), held_(kernel.height, -1) {}

    const unsigned char* row(int y) {
        const std::size_t slot = static_cast<std::size_t>(y) % held_.size();
        unsigned char* padded = bytes_.data() + slot * paddedBytes_;
        if (held_[slot] != y) {
            padRow(source_ + static_cast<std::size_t>(y) * width_ * 3, width_, kernelWidth_, padded);
            held_[slot] = y;
        }
        return padded;
    }

private:
    const unsigned char* source_;
    int width_, kernelWidth_;
    std::size_t paddedBytes_;
    std::vector<unsigned char> bytes_;
    std::vector<int> held_;  // the source row in each slot, -1 for none
};

// The bytes of a row from `done` on, summed in Sum and scaled; the vector kernel does the first.
template <class Sum>
void convolveRowRest(const unsigned char* const* rows, const Kernel& kernel, const Scaling& scaling, std::size_t done,
                     unsigned char* out, std::size_t rowBytes, std::vector<Sum>& sums) {
    std::fill(sums.begin() + done, sums.end(), Sum{0});
    for (int r = 0; r < kernel.height; ++r) {
        addKernelRow(sums.data() + done, rows[r] + done, kernel.weights + r * kernel.width, kernel.width, rowBytes - done);
    }
    for (std::size_t i = done; i < rowBytes; ++i) out[i] = scaling.apply(sums[i]);
}

// Convolves `source` into `target` (distinct). Sum is the type of the running sums per byte.
template <class Sum>
void convolve(const unsigned char* source, unsigned char* target, int width, int height, const Kernel& kernel,
              const Scaling& scaling, bool greenOnly) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    PaddedRows padded(source, width, kernel);
    std::vector<unsigned char> results(greenOnly ? rowBytes : 0);
    std::vector<Sum> sums(rowBytes);
    std::array<const unsigned char*, kKernelSideRange.high> rows;
#if OCULANE_X86_KERNELS
    const bool vector = std::is_same_v<Sum, std::int16_t> && canUse(InstructionSet::kAvx2);
    std::array<std::int16_t, kMaxTaps> shortWeights{};
    for (int t = 0; t < kernel.width * kernel.height; ++t) shortWeights[t] = static_cast<std::int16_t>(kernel.weights[t]);
#endif
    for (int y = 0; y < height; ++y) {
        for (int r = 0; r < kernel.height; ++r) rows[r] = padded.row(std::clamp(y - kernel.height / 2 + r, 0, height - 1));
        unsigned char* out = target + rowBytes * y;
        unsigned char* written = greenOnly ? results.data() : out;
        std::size_t done = 0;
#if OCULANE_X86_KERNELS
        if (vector) {
            const smooth::ShortKernelRows rowsOfKernel{rows.data(), shortWeights.data(), kernel.width, kernel.height};
            done = smooth::convolveShortAvx2(rowsOfKernel, static_cast<float>(scaling.factor), static_cast<float>(scaling.bias),
                                             written, rowBytes);
        }
#endif
        convolveRowRest(rows.data(), kernel, scaling, done, written, rowBytes, sums);
        if (greenOnly) {
            for (std::size_t i = 1; i < rowBytes; i += 3) out[i] = results[i];
        }
    }
}

}  // namespace

class ConvolutionCore final : public virtual ModuleCore {
public:
    ConvolutionCore() {
        declareInt("filter_width", kernelWidth_, 3);
        declareInt("filter_height", kernelHeight_, 3);
        declareText("bias", bias_, "0");
        declareText("factor", factor_, "0");
        declareBool("auto_factor", autoFactor_, false);
        declareBool("green_channel", greenChannel_, false);
        for (int i = 0; i < kMaxTaps; ++i) declareInt(("filter" + std::to_string(i + 1)).c_str(), weights_[i], 0);
    }

    int process(unsigned char* image, void*, unsigned char* spare, int width, int height, int) override {
        if (width < 1 || height < 1) return 1;
        const Kernel kernel{kKernelSideRange.clamp(kernelWidth_), kKernelSideRange.clamp(kernelHeight_), weights_.data()};
        const Scaling scaling{factorFor(kernel), resolveInteger(bias_.c_str())};
        std::memcpy(spare, image, static_cast<std::size_t>(width) * height * 3);
        const std::int64_t largest = largestSum(kernel);
        if (fitsIn<std::int16_t>(largest)) {
            convolve<std::int16_t>(spare, image, width, height, kernel, scaling, greenChannel_);
        } else if (fitsIn<std::int32_t>(largest)) {
            convolve<std::int32_t>(spare, image, width, height, kernel, scaling, greenChannel_);
        } else {
            convolve<std::int64_t>(spare, image, width, height, kernel, scaling, greenChannel_);
        }
        return 1;
    }

private:
    // The factor text's value, or the kernel's sum with auto_factor; 0 becomes 1.
    std::int64_t factorFor(const Kernel& kernel) const {
        std::int64_t factor = resolveInteger(factor_.c_str());
        if (autoFactor_) {
            factor = 0;
            for (int i = 0; i < kernel.width * kernel.height; ++i) factor += kernel.weights[i];
        }
        return factor == 0 ? 1 : factor;
    }

    int kernelWidth_ = 3;
    int kernelHeight_ = 3;
    std::string bias_;
    std::string factor_;
    bool autoFactor_ = false;
    bool greenChannel_ = false;
    std::array<int, kMaxTaps> weights_{};
};

namespace {
constexpr const char* kInputs =
    "filter_width,int,1;5,Filter Width,Kernel,The number of kernel columns\n"
    "filter_height,int,1;5,Filter Height,Kernel,The number of kernel rows\n"
    "bias,int,,Bias,Options,The value added to every result after the division\n"
    "factor,int,,Factor,Options,The weighted sum is divided by this value; 0 is taken as 1\n"
    "auto_factor,bool,0:no;1:yes,Auto Factor,Options,Use the sum of the kernel values as the factor so that the brightness is kept\n"
    "green_channel,bool,0:no;1:yes,Green Channel Only,Options,Filter only the green channel\n"
    "filter1,int,,Kernel 1,Kernel,Kernel value 1; the values are read row by row\n"
    "filter2,int,,Kernel 2,Kernel,Kernel value 2; the values are read row by row\n"
    "filter3,int,,Kernel 3,Kernel,Kernel value 3; the values are read row by row\n"
    "filter4,int,,Kernel 4,Kernel,Kernel value 4; the values are read row by row\n"
    "filter5,int,,Kernel 5,Kernel,Kernel value 5; the values are read row by row\n"
    "filter6,int,,Kernel 6,Kernel,Kernel value 6; the values are read row by row\n"
    "filter7,int,,Kernel 7,Kernel,Kernel value 7; the values are read row by row\n"
    "filter8,int,,Kernel 8,Kernel,Kernel value 8; the values are read row by row\n"
    "filter9,int,,Kernel 9,Kernel,Kernel value 9; the values are read row by row\n"
    "filter10,int,,Kernel 10,Kernel,Kernel value 10; the values are read row by row\n"
    "filter11,int,,Kernel 11,Kernel,Kernel value 11; the values are read row by row\n"
    "filter12,int,,Kernel 12,Kernel,Kernel value 12; the values are read row by row\n"
    "filter13,int,,Kernel 13,Kernel,Kernel value 13; the values are read row by row\n"
    "filter14,int,,Kernel 14,Kernel,Kernel value 14; the values are read row by row\n"
    "filter15,int,,Kernel 15,Kernel,Kernel value 15; the values are read row by row\n"
    "filter16,int,,Kernel 16,Kernel,Kernel value 16; the values are read row by row\n"
    "filter17,int,,Kernel 17,Kernel,Kernel value 17; the values are read row by row\n"
    "filter18,int,,Kernel 18,Kernel,Kernel value 18; the values are read row by row\n"
    "filter19,int,,Kernel 19,Kernel,Kernel value 19; the values are read row by row\n"
    "filter20,int,,Kernel 20,Kernel,Kernel value 20; the values are read row by row\n"
    "filter21,int,,Kernel 21,Kernel,Kernel value 21; the values are read row by row\n"
    "filter22,int,,Kernel 22,Kernel,Kernel value 22; the values are read row by row\n"
    "filter23,int,,Kernel 23,Kernel,Kernel value 23; the values are read row by row\n"
    "filter24,int,,Kernel 24,Kernel,Kernel value 24; the values are read row by row\n"
    "filter25,int,,Kernel 25,Kernel,Kernel value 25; the values are read row by row\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ConvolutionCoreDefinition = {
    "ConvolutionCore", "Filters",
    "Convolves the image with a user defined kernel of up to 5 x 5 values.",
    "Convolution_Filter.php", kInputs, kOutputs, &createModule<ConvolutionCore>};

}  // namespace oc::modules
