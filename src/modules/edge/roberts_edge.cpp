// Roberts_Edge: replaces the image by the Roberts cross gradient of each color byte.
// Per byte, |C - SE| + |E - S|, clamped, for every pixel that has a right and a lower neighbour
// (the first row and column included); the last row and column are black.
#include <cstdlib>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/edge/gradient_kernels.h"

namespace oc::modules {

class RobertsEdgeCore final : public virtual ModuleCore {
public:
    int process(unsigned char* image, void*, unsigned char* spare, int width, int height, int) override {
        edge::applyByteRule(
            image, spare, width, height, edge::upperLeft(width, height), edge::Frame::kBlack,
            [](const edge::Neighbours& n) { return std::abs(n.c() - n.se()) + std::abs(n.e() - n.s()); });
        return 1;
    }
};

namespace {
constexpr const char* kInputs = "";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition RobertsEdgeCoreDefinition = {
    "RobertsEdgeCore", "Edges",
    "Highlights edges by the Roberts cross gradient of each color channel.",
    "Roberts_Edge.php", kInputs, kOutputs, &createModule<RobertsEdgeCore>};

}  // namespace oc::modules
