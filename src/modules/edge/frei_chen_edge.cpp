// Frei_Chen_Edge: replaces the image by the normalised Frei-Chen edge response of each color byte.
// Per byte of the pixels with eight neighbours: r = |kernel| with the kernel rows (7, -1, 3),
// (3, 0, -3), (-3, 1, -7), and e = the sum of the squares of the nine values. The ratio r / e
// (single precision) is 0 when e is 0 and 255 when r reaches 256. The ratios, 0 on the frame, are
// kept in the wide buffer; every byte then becomes ratio x 255 / the largest ratio of its byte
// position, rounded (0 where that largest ratio is 0).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/edge/gradient_kernels.h"

namespace oc::modules {

namespace {

float ratio(const edge::Neighbours& n) {
    const int r = std::abs(7 * n.nw() - n.n() + 3 * n.ne() + 3 * n.w() - 3 * n.e() - 3 * n.sw() + n.s() - 7 * n.se());
    int e = 0;
    for (int v : {n.nw(), n.n(), n.ne(), n.w(), n.c(), n.e(), n.sw(), n.s(), n.se()}) e += v * v;
    if (e == 0) return 0.0f;
    if (r >= 256) return 255.0f;
    return static_cast<float>(r) / static_cast<float>(e);
}

}  // namespace

class FreiChenCore final : public virtual ModuleCore {
public:
    int process(unsigned char* image, void* wide, unsigned char* spare, int width, int height, int) override {
        if (width < 1 || height < 1) return 1;
        edge::copyImage(image, spare, width, height);
        const std::ptrdiff_t rowBytes = std::ptrdiff_t{width} * 3;
        const std::ptrdiff_t bytes = rowBytes * height;
        auto* ratios = static_cast<float*>(wide);
        std::fill(ratios, ratios + bytes, 0.0f);
        float largest[3] = {0.0f, 0.0f, 0.0f};
        edge::forEachByte(width, edge::interior(width, height), [&](std::ptrdiff_t i) {
            ratios[i] = ratio(edge::Neighbours(spare + i, rowBytes));
            largest[i % 3] = std::max(largest[i % 3], ratios[i]);
        });
        for (std::ptrdiff_t i = 0; i < bytes; ++i) {
            const float scale = largest[i % 3];
            image[i] = scale > 0.0f ? static_cast<unsigned char>(std::lround(ratios[i] * 255.0f / scale)) : 0;
        }
        return 1;
    }
};

namespace {
constexpr const char* kInputs = "";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition FreiChenCoreDefinition = {
    "FreiChenCore", "Edges",
    "Highlights edges by the Frei-Chen edge response normalised by the local energy.",
    "Frei_Chen_Edge.php", kInputs, kOutputs, &createModule<FreiChenCore>};

}  // namespace oc::modules
