// Robinson_Edge: replaces the image by the Robinson compass gradient of each color byte.
// Per byte, 2 x |N + NE - 2C + E - SW| (the kernel rows (0, 1, 1), (0, -2, 1), (-1, 0, 0)),
// clamped, for the pixels with eight neighbours; the frame keeps its input values.
#include <cstdlib>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "modules/edge/gradient_kernels.h"

namespace oc::modules {

class RobinsonCore final : public virtual ModuleCore {
public:
    int process(unsigned char* image, void*, unsigned char* spare, int width, int height, int) override {
        edge::applyByteRule(
            image, spare, width, height, edge::interior(width, height), edge::Frame::kKeep,
            [](const edge::Neighbours& n) { return 2 * std::abs(n.n() + n.ne() - 2 * n.c() + n.e() - n.sw()); });
        return 1;
    }
};

namespace {
constexpr const char* kInputs = "";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition RobinsonCoreDefinition = {
    "RobinsonCore", "Edges",
    "Highlights edges by the Robinson compass gradient of each color channel.",
    "Robinson_Edge.php", kInputs, kOutputs, &createModule<RobinsonCore>};

}  // namespace oc::modules
