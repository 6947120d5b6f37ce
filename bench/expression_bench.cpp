// Evaluations per second of a five-variable expression: through the variable store (the library's
// path, parse + compile + run + five store reads), and with a reader that looks nothing up (the
// evaluator's own cost).
#include <benchmark/benchmark.h>

#include "vars/expression.h"
#include "vars/variable_store.h"

namespace {

constexpr const char* kExpression = "(A + B) * C - D / E";

void BM_ExpressionOverStore(benchmark::State& state) {
    oc::Hashtable& store = oc::variableStore();
    float value = 1.5f;
    for (const char* name : {"A", "B", "C", "D", "E"}) store.putFloat(name, value++);
    float result = 0.0f;
    for (auto _ : state) {
        oc::evaluateExpression(kExpression, &result);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExpressionOverStore);

void BM_ExpressionWithoutLookup(benchmark::State& state) {
    const oc::VariableReader reader = [](const char* name) { return static_cast<float>(name[0] - 'A' + 1); };
    float result = 0.0f;
    for (auto _ : state) {
        oc::evaluateExpression(kExpression, reader, &result);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExpressionWithoutLookup);

}  // namespace
