// Prewitt_Edge: replaces the image by the Prewitt gradient magnitude of each color byte.
// Per byte, |(NE + E + SE) - (NW + W + SW)| + |(NW + N + NE) - (SW + S + SE)|, clamped, for the
// pixels with eight neighbours; the frame is black.
#include <cstdlib>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/edge/gradient_kernels.h"

namespace oc::modules {

class PrewittEdgeCore final : public virtual ModuleCore {
public:
    int process(unsigned char* image, void*, unsigned char* spare, int width, int height, int) override {
        edge::applyByteRule(image, spare, width, height, edge::interior(width, height), edge::Frame::kBlack,
                            [](const edge::Neighbours& n) {
                                return std::abs((n.ne() + n.e() + n.se()) - (n.nw() + n.w() + n.sw())) +
                                       std::abs((n.nw() + n.n() + n.ne()) - (n.sw() + n.s() + n.se()));
                            });
        return 1;
    }
};

namespace {
constexpr const char* kInputs = "";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition PrewittEdgeCoreDefinition = {
    "PrewittEdgeCore", "Edges",
    "Highlights edges by the Prewitt gradient magnitude of each color channel.",
    "Prewitt_Edge.php", kInputs, kOutputs, &createModule<PrewittEdgeCore>};

}  // namespace oc::modules
