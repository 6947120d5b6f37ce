// The expression evaluator: compiles an expression into a postfix program and runs it over the
// variable store.
//
// OWNER: the expression-evaluator work (src/vars).
#pragma once
#include <string>

namespace oc {

// Evaluates `text`. On success writes the result and returns true; on failure writes 0, keeps the
// error text (lastExpressionError) and returns false. Serialised by the evaluator's lock.
bool evaluateExpression(const char* text, float* result);
std::string lastExpressionError();

}  // namespace oc
