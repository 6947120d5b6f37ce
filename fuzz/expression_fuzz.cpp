// Feeds arbitrary text to the expression evaluator, twice: through a reader that derives a value
// from the name (among them infinities, NaN, -0 and values beyond the 32-bit integers, so that every
// operator meets awkward operands), and through the variable store, preset with variables of every
// kind so that names and selectors in the input reach the store's conversions. A failure must
// yield 0 and leave a message.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "vars/expression.h"
#include "vars/variable_store.h"

namespace {

float valueOf(const char* name) {
    static constexpr float kValues[] = {0.0f,  -0.0f,          1.0f,     -1.0f,     2.5f, 3.0f,  1e10f,
                                        -1e10f, 2147483648.0f, INFINITY, -INFINITY, NAN,  1e-40f};
    std::size_t hash = 0;
    for (const char* c = name; *c != '\0'; ++c) hash = hash * 31 + static_cast<unsigned char>(*c);
    return kValues[hash % std::size(kValues)];
}

void checkOutcome(bool succeeded, float result) {
    if (!succeeded && (result != 0.0f || oc::lastExpressionError().empty())) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    oc::Hashtable& store = oc::variableStore();
    const float floats[] = {1.5f, -2.0f, 1e30f};
    const std::int32_t ints[] = {7, -8};
    const char* const texts[] = {"12", "abc", ""};
    store.putFloatArray("F", floats, 3);
    store.putIntArray("N", ints, 2);
    store.putTextArray("S", texts, 3);
    store.putInt("I", 7);
    store.putFloat("X", -0.0f);
    store.putText("T", "2.5e2");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);  // read up to a NUL, as any C text
    float result = 1.0f;
    checkOutcome(oc::expressionEvaluator().evaluate(text.c_str(), valueOf, &result), result);
    result = 1.0f;
    checkOutcome(oc::evaluateExpression(text.c_str(), &result), result);
    return 0;
}
