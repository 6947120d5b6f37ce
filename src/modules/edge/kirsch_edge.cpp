// Kirsch_Edge: replaces the image by the strongest of the eight Kirsch compass responses.
// Each of the eight compass masks weights three neighbours adjacent on the ring around the pixel
// by -5 and the other five by +3. Per pixel, the mask whose response summed over the three bytes
// is largest in absolute value wins (the first one on ties), and each byte becomes that mask's
// response for the byte, clamped: only the bright side of an edge is marked, since a negative
// response gives 0. The pixels without eight neighbours keep their input values.
#include <array>
#include <cstdlib>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/edge/gradient_kernels.h"

namespace oc::modules {

namespace {

// The eight neighbours around the pixel, clockwise from NW.
std::array<int, 8> ring(const edge::Neighbours& n) {
    return {n.nw(), n.n(), n.ne(), n.e(), n.se(), n.s(), n.sw(), n.w()};
}

// The ring position in the middle of each mask's -5 group, in the order the masks are tried: the
// groups around S, SW, W, NW, N, NE, E and SE.
constexpr std::array<int, 8> kGroupMiddles = {5, 6, 7, 0, 1, 2, 3, 4};

// The eight mask responses of one byte: +3 for every neighbour, -8 more for the three of the group.
std::array<int, 8> responses(const edge::Neighbours& n) {
    const std::array<int, 8> v = ring(n);
    int all = 0;
    for (int value : v) all += value;
    std::array<int, 8> out{};
    for (std::size_t k = 0; k < out.size(); ++k) {
        const int middle = kGroupMiddles[k];
        const int group = v[(middle + 7) % 8] + v[middle] + v[(middle + 1) % 8];
        out[k] = 3 * all - 8 * group;
    }
    return out;
}

void writeStrongestMask(const edge::Neighbours* bytes, unsigned char* out) {
    const std::array<int, 8> response[3] = {responses(bytes[0]), responses(bytes[1]), responses(bytes[2])};
    std::size_t best = 0;
    int bestStrength = -1;
    for (std::size_t k = 0; k < kGroupMiddles.size(); ++k) {
        const int strength = std::abs(response[0][k] + response[1][k] + response[2][k]);
        if (strength > bestStrength) {
            best = k;
            bestStrength = strength;
        }
    }
    for (int b = 0; b < 3; ++b) out[b] = edge::clampToByte(response[b][best]);
}

}  // namespace

class KirschCore final : public virtual ModuleCore {
public:
    int process(unsigned char* image, void*, unsigned char* spare, int width, int height, int) override {
        edge::applyPixelRule(image, spare, width, height, edge::interior(width, height), edge::Frame::kKeep,
                             writeStrongestMask);
        return 1;
    }
};

namespace {
constexpr const char* kInputs = "";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition KirschCoreDefinition = {
    "KirschCore", "Edges",
    "Highlights edges by the strongest of the eight Kirsch compass masks.",
    "Kirsch_Edge.php", kInputs, kOutputs, &createModule<KirschCore>};

}  // namespace oc::modules
