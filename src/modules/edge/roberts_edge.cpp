// Roberts_Edge: replaces the image by the Roberts cross gradient of each color byte.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class RobertsEdgeCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs = "";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition RobertsEdgeCoreDefinition = {
    "RobertsEdgeCore", "Edges",
    "Highlights edges by the Roberts cross gradient of each color channel.",
    "Roberts_Edge.php", kInputs, kOutputs, &createModule<RobertsEdgeCore>};

}  // namespace oc::modules
