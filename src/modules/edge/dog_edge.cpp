// DoG_Edge: marks the zero crossings of the difference of two Gaussian blurs.
// "theta_2" is a sigma like "theta" and is listed as a float.
//
// Each kernel is the shared Gaussian's 2 floor(k/2) + 1 weights with its first k kept, so an even k
// has floor(k/2) taps before the pixel and one fewer after it. The first blur goes into the spare
// image; both blurs use as their scratch image a part of the work buffer that no result lives in.
// The work buffer (4 bytes per image byte) holds the differences (2 bytes per image byte) followed
// by that scratch image (1 byte per image byte).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/catalog_text.h"
#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/edge/zero_crossings.h"
#include "modules/smooth/gaussian_kernel.h"
#include "vars/value_text.h"

namespace oc::modules {

namespace {

constexpr IntRange kTapRange{3, 31};

// A kernel of `taps` weights for theta that remembers what it was built for.
class TruncatedGaussian {
public:
    void prepare(int taps, float theta) {
        if (taps == taps_ && theta == theta_) return;
        weights_ = smooth::gaussianWeights(taps / 2, theta);
        weights_.resize(taps);
        taps_ = taps;
        theta_ = theta;
    }

    void blur(unsigned char* image, unsigned char* scratch, int width, int height) const {
        smooth::separableBlur(image, scratch, width, height, weights_.data(), taps_);
    }

private:
    int taps_ = 0;  // 0 before the first build
    float theta_ = 0.0f;
    std::vector<std::int32_t> weights_;
};

}  // namespace

class DoGEdgeCore final : public virtual ModuleCore {
public:
    DoGEdgeCore() {
        declareText("filter_size", filterSize_, "5");
        declareText("theta", theta_, "1.0");
        declareText("filter_size_2", filterSize2_, "6");
        declareText("theta_2", theta2_, "1.6");
    }

    int process(unsigned char* image, void* wide, unsigned char* spare, int width, int height, int) override {
        if (width < 1 || height < 1) return 1;
        first_.prepare(kTapRange.clamp(resolveInteger(filterSize_.c_str())), resolveFloat(theta_.c_str()));
        second_.prepare(kTapRange.clamp(resolveInteger(filterSize2_.c_str())), resolveFloat(theta2_.c_str()));
        const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
        auto* differences = static_cast<std::int16_t*>(wide);
        auto* scratch = reinterpret_cast<unsigned char*>(differences + bytes);
        std::memcpy(spare, image, bytes);
        first_.blur(spare, scratch, width, height);
        second_.blur(image, scratch, width, height);
        for (std::size_t i = 0; i < bytes; ++i) differences[i] = static_cast<std::int16_t>(spare[i] - image[i]);
        edge::markZeroCrossings(differences, image, width, height);
        return 1;
    }

private:
    std::string filterSize_, theta_, filterSize2_, theta2_;
    TruncatedGaussian first_, second_;
};

namespace {
constexpr const char* kInputs =
    "filter_size,int,,Filter Size,Options,The number of taps of the first Gaussian, from 3 to 31\n"
    "theta,float,,Theta,Options,The sigma of the first Gaussian\n"
    "filter_size_2,int,,Filter Size 2,Options,The number of taps of the second Gaussian, from 3 to 31\n"
    "theta_2,float,,Theta 2,Options,The sigma of the second Gaussian\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition DoGEdgeCoreDefinition = {
    "DoGEdgeCore", "Edges",
    "Finds edges at the zero crossings of the difference of two Gaussian blurs.",
    "DoG_Edge.php", kInputs, kOutputs, &createModule<DoGEdgeCore>};

}  // namespace oc::modules
