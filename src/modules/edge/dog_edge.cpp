// DoG_Edge: marks the zero crossings of the difference of two Gaussian blurs.
// "theta_2" is a sigma like "theta" and is listed as a float.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class DoGEdgeCore final : public virtual ModuleCore {};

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
