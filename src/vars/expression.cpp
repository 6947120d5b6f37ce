// Placeholder until the evaluator lands: every expression fails with a plain message.
#include "vars/expression.h"

namespace oc {

bool evaluateExpression(const char*, float* result) {
    if (result != nullptr) *result = 0.0f;
    return false;
}

std::string lastExpressionError() { return "The expression evaluator is not built yet."; }

}  // namespace oc
