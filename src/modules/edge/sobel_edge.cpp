// Sobel_Edge: replaces the image by the Sobel gradient magnitude of each color byte.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class SobelEdgeCore final : public virtual ModuleCore {};

namespace {
constexpr const char* kInputs =
    "mode,list,0:All;1:Horizontal;2:Vertical,Mode,Options,Which edges are detected: all, horizontal or vertical\n"
    "weight,list,0:Automatic;-1:Low;1:Medium;2:High,Weight,Options,How the edge magnitude is scaled\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition SobelEdgeCoreDefinition = {
    "SobelEdgeCore", "Edges",
    "Highlights edges by the Sobel gradient magnitude of each color channel.",
    "Sobel.php", kInputs, kOutputs, &createModule<SobelEdgeCore>};

}  // namespace oc::modules
