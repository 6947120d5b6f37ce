// Connect_Points: joins nearby edge points into lines to close the gaps in broken edges.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

class ConnectPointsCore final : public virtual ModuleCore {};

namespace {
// Each newline-ended entry reads name, type, range as min;max (empty for the text colour), label,
// group and description.
constexpr const char* kInputs =
    "max_gap,int,1;100,Maximum Gap,Options,The longest gap in pixels that is bridged\n"
    "min_length,int,0;1000,Minimum Length,Options,The shortest connected line that is kept\n"
    "threshold,int,0;255,Threshold,Options,The intensity above which a pixel counts as an edge point\n"
    "line_color,text,,Line Color,Display,The color of the connecting lines\n";
// An empty list: the module reports no outputs.
constexpr const char* kOutputs = "";
}  // namespace

// Registers the module under the Edges group with its help page, input and output lists, and a
// factory that creates a ConnectPointsCore.
extern const ModuleDefinition ConnectPointsCoreDefinition = {
    "ConnectPointsCore", "Edges",
    "Joins nearby edge points into lines to close the gaps in broken edges.",
    "Connect_Points.php", kInputs, kOutputs, &createModule<ConnectPointsCore>};

}  // namespace oc::modules
