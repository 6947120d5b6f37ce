// Feeds arbitrary text to the expression evaluator. Variables read through a reader that derives a
// value from the name, among them infinities, NaN, -0 and values beyond the 32-bit integers, so
// that every operator meets awkward operands. A failure must yield 0 and leave a message.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "vars/expression.h"

namespace {

float valueOf(const char* name) {
    static constexpr float kValues[] = {0.0f,  -0.0f,          1.0f,     -1.0f, 2.5f, 3.0f,  1e10f,
                                        -1e10f, 2147483648.0f, INFINITY, -INFINITY, NAN, 1e-40f};
    std::size_t hash = 0;
    for (const char* c = name; *c != '\0'; ++c) hash = hash * 31 + static_cast<unsigned char>(*c);
    return kValues[hash % std::size(kValues)];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);  // read up to a NUL, as any C text
    float result = 1.0f;
    if (!oc::expressionEvaluator().evaluate(text.c_str(), valueOf, &result) &&
        (result != 0.0f || oc::lastExpressionError().empty()))
        __builtin_trap();
    return 0;
}
