// Equalize: spreads the intensities evenly over the full range by equalizing the histogram.
#include "core/module_definition.h"
#include "modules/definitions.h"

namespace oc::modules {

// Declares nothing beyond ModuleCore, so the tables below are the module's whole interface in this
// file.
class EqualizeCore final : public virtual ModuleCore {};

namespace {
// A range is written min;max, so strength runs 0 to 100, while list and bool fields give
// value:label choices split by semicolons.
constexpr const char* kInputs =
    "channels,list,0:Intensity;1:Each Channel,Channels,Options,Whether the histogram of the intensity or of each color channel is equalized\n"
    "strength,int,0;100,Strength,Options,How much of the equalization is blended into the image in percent\n"
    "ignore_black,bool,0:No;1:Yes,Ignore Black,Options,Whether black pixels are left out of the histogram\n";
constexpr const char* kOutputs = "";
}  // namespace

// Positional fields: class name, group, description, help page, the input and output tables, then
// the createModule factory for this class.
extern const ModuleDefinition EqualizeCoreDefinition = {
    "EqualizeCore", "Histogram",
    "Spreads the intensities evenly over the full range by equalizing the histogram.",
    "Equalize.php", kInputs, kOutputs, &createModule<EqualizeCore>};

}  // namespace oc::modules
