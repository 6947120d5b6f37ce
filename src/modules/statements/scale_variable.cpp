// Scale_Variable: maps a variable from one numeric range into another.
// The choice for an absent source variable is this module's own: "missing_source" writes nothing, the
// destination minimum, its middle or its maximum.
#include <string>

#include "core/module_definition.h"
#include "modules/definitions.h"
#include "vars/value_text.h"
#include "vars/variable_store.h"

namespace oc::modules {

// The ranges are held as text and resolved on every pass, so a change to them takes effect on the
// next pass.
class ScaleVariableCore final : public virtual ModuleCore {
public:
    // These values match the "missing_source" list, 0 to 3.
    enum MissingSource { kWriteNothing = 0, kDestinationMinimum, kDestinationMiddle, kDestinationMaximum };

    // By default the source range 0 to 100 maps onto 0 to 1, and nothing is written for an absent
    // source.
    ScaleVariableCore() {
        declareText("source_variable", source_, "");
        declareText("dest_variable", destination_, "");
        declareText("min_source", minSource_, "0");
        declareText("max_source", maxSource_, "100");
        declareText("min_dest", minDest_, "0");
        declareText("max_dest", maxDest_, "1");
        declareBool("invert", invert_, false);
        declareInt("missing_source", missingSource_, kWriteNothing);
    }

    // A value of 25 gives (25 - 0) * 1 / 100 + 0 = 0.25, and inverted it gives 0 + (1 - 0.25) =
    // 0.75. Nothing is clamped, so 150 gives 1.5. With a zero source range the scaling is skipped
    // and result stays 0.0 before the invert step.
    int process(unsigned char*, void*, unsigned char*, int, int, int) override {
        const float minSource = resolveFloat(minSource_.c_str());
        const float minDest = resolveFloat(minDest_.c_str());
        const float sourceRange = resolveFloat(maxSource_.c_str()) - minSource;
        const float destRange = resolveFloat(maxDest_.c_str()) - minDest;
        // An empty destination removes the variable this module last wrote and returns without
        // reading the source. The ranges are resolved before this check all the same.
        if (destination_.empty()) {
            if (!written_.empty()) deleteVariable(written_.c_str());
            written_.clear();
            return 1;
        }
        float result = 0.0f;
        if (sourceExists()) {
            const float value = variableStore().getFloat(source_.c_str());
            if (sourceRange != 0.0f) result = (value - minSource) * destRange / sourceRange + minDest;
            if (invert_) result = minDest + (destRange - (result - minDest));
        } else if (missingSource_ == kDestinationMinimum) {
            result = minDest;
        } else if (missingSource_ == kDestinationMiddle) {
            result = minDest + destRange / 2.0f;
        } else if (missingSource_ == kDestinationMaximum) {
            result = minDest + destRange;
        } else {
            return 1;
        }
        // written_ follows the destination only when publishing succeeds, so a failed write is
        // never deleted later.
        if (publishFloat(destination_.c_str(), result)) written_ = destination_;
        return 1;
    }

private:
    // This check takes and releases its own lock before process reads the value. A lock that
    // cannot be taken counts as an absent source.
    bool sourceExists() {
        VariableLock lock("Scale_Variable");
        int index = 0;
        return lock.taken() && variableStore().select(source_.c_str(), 0, &index, true).kind != ValueKind::Deleted;
    }

    std::string source_, destination_, minSource_, maxSource_, minDest_, maxDest_;
    bool invert_ = false;
    int missingSource_ = kWriteNothing;
    std::string written_;  // the destination last written, removed when the destination is cleared
};

namespace {
// The ranges are declared as floats to the editor, even though the core stores them as text.
constexpr const char* kInputs =
    "source_variable,text,,Source Variable,Options,The name of the variable to scale\n"
    "dest_variable,text,,Destination Variable,Options,The name of the variable that receives the result\n"
    "min_source,float,,Source Minimum,Source Range,The value of the source that maps to the destination minimum\n"
    "max_source,float,,Source Maximum,Source Range,The value of the source that maps to the destination maximum\n"
    "min_dest,float,,Destination Minimum,Destination Range,The lower end of the destination range\n"
    "max_dest,float,,Destination Maximum,Destination Range,The upper end of the destination range\n"
    "invert,bool,0:Normal;1:Inverted,Invert,Options,Map the source range onto the destination range reversed\n"
    "missing_source,list,0:Write Nothing;1:Destination Minimum;2:Destination Middle;3:Destination Maximum,If Source Missing,Options,What is written when the source variable does not exist\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition ScaleVariableCoreDefinition = {
    "ScaleVariableCore", "Variables",
    "Maps the value of one variable from a source range into a destination range and stores it in another variable.",
    "Scale_Variable.php", kInputs, kOutputs, &createModule<ScaleVariableCore>};

}  // namespace oc::modules
