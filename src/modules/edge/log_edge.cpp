// LoG_Edge: marks the zero crossings of a Laplacian of Gaussian filter.
//
// The kernel has floor(n / 2) taps on each side of its centre, so an even filter_size n takes
// n + 1 taps across; the window, the test that it fits inside the image and the kernel storage all
// use that odd side. Each response is kept at the window's top-left pixel, so the map lies
// floor(n / 2) pixels up and left of the edges. Responses beyond the 16-bit range saturate at
// +-32767 (only their sign is used afterwards). A sigma of 0 or one that is not finite gives no
// kernel and a black image.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "core/catalog_text.h"
#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/edge/zero_crossings.h"
#include "vars/value_text.h"

namespace oc::modules {

namespace {

constexpr IntRange kSideRange{3, 31};

// The float sum of a window truncated toward 0 into 16 bits, saturated at +-32767; not a number
// gives 0.
std::int16_t saturatedResponse(float sum) {
    if (sum >= 32767.0f) return 32767;
    if (sum <= -32767.0f) return -32767;
    if (std::isnan(sum)) return 0;
    return static_cast<std::int16_t>(sum);
}

}  // namespace

class LoGEdgeCore final : public virtual ModuleCore {
public:
    LoGEdgeCore() {
        declareText("filter_size", filterSize_, "3");
        declareText("theta", theta_, "0.45");
    }

    int process(unsigned char* image, void* wide, unsigned char*, int width, int height, int) override {
        if (width < 1 || height < 1) return 1;
        const float sigma = resolveFloat(theta_.c_str());
        if (sigma == 0.0f || !std::isfinite(sigma)) {
            std::memset(image, 0, static_cast<std::size_t>(width) * height * 3);
            return 1;
        }
        prepareKernel(kSideRange.clamp(resolveInteger(filterSize_.c_str())) / 2 * 2 + 1, sigma);
        auto* responses = static_cast<std::int16_t*>(wide);
        filterInto(responses, image, width, height);
        edge::markZeroCrossings(responses, image, width, height);
        return 1;
    }

private:
    // Builds the side x side kernel of sigma unless it is the one held.
    void prepareKernel(int side, float sigma) {
        if (side == side_ && sigma == sigma_) return;
        const int half = side / 2;
        const double s2 = static_cast<double>(sigma) * sigma;
        const double scale = -1.0 / (std::numbers::pi * s2 * s2);
        kernel_.clear();
        for (int dy = -half; dy <= half; ++dy) {
            for (int dx = -half; dx <= half; ++dx) {
                const double r = (dx * dx + dy * dy) / (2.0 * s2);
                kernel_.push_back(static_cast<float>(scale * (1.0 - r) * std::exp(-r)));
            }
        }
        side_ = side;
        sigma_ = sigma;
    }

    // Clears `responses` (one per image byte) and stores the response of every window that lies
    // inside the image at its top-left pixel. Each window's sum is taken in single precision,
    // kernel rows top to bottom and each row left to right; a row of sums is built up at once.
    void filterInto(std::int16_t* responses, const unsigned char* image, int width, int height) {
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
        std::fill_n(responses, rowBytes * height, std::int16_t{0});
        if (side_ > width || side_ > height) return;
        const std::size_t windowBytes = static_cast<std::size_t>(width - side_ + 1) * 3;  // window starts in a row
        sums_.resize(windowBytes);
        for (int y = 0; y + side_ <= height; ++y) {
            std::fill(sums_.begin(), sums_.end(), 0.0f);
            for (int ky = 0; ky < side_; ++ky) {
                const unsigned char* source = image + (y + ky) * rowBytes;
                for (int kx = 0; kx < side_; ++kx) addWeighted(source + kx * 3, kernel_[ky * side_ + kx], windowBytes);
            }
            std::int16_t* out = responses + y * rowBytes;
            for (std::size_t i = 0; i < windowBytes; ++i) out[i] = saturatedResponse(sums_[i]);
        }
    }

    void addWeighted(const unsigned char* source, float weight, std::size_t count) {
        float* sums = sums_.data();
        for (std::size_t i = 0; i < count; ++i) sums[i] += weight * source[i];
    }

    std::string filterSize_, theta_;
    int side_ = 0;  // the kernel's side (odd, 3..31); 0 before the first build
    float sigma_ = 0.0f;
    std::vector<float> kernel_;  // side_ x side_ values, rows top to bottom
    std::vector<float> sums_;    // the window sums of one row
};

namespace {
constexpr const char* kInputs =
    "filter_size,int,,Filter Size,Options,The side of the filter kernel, from 3 to 31\n"
    "theta,float,,Theta,Options,The sigma of the Gaussian\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition LoGEdgeCoreDefinition = {
    "LoGEdgeCore", "Edges",
    "Finds edges at the zero crossings of a Laplacian of Gaussian filter.",
    "LoG_Edge.php", kInputs, kOutputs, &createModule<LoGEdgeCore>};

}  // namespace oc::modules
