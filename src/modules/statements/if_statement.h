// If_Statement: tests up to four joined conditions on variables. Its process reports 1 when the
// joined conditions hold and -3 when they do not, for a host's pipeline runner.
#pragma once
#include <cstdint>
#include <string>

#include "core/module_core.h"

namespace oc::modules {

class IfStatementCore final : public virtual ModuleCore {
public:
    static constexpr int kConditions = 4;
    struct Condition {
        std::string variable;
        int comparison = 1;
        int type = 1;
        std::string value;
    };

    IfStatementCore();
    int process(unsigned char* image, void* wide, unsigned char* auxiliary, int width, int height, int flags) override;
    int annotate(unsigned char* image, void* wide, unsigned char* auxiliary, int width, int height, int flags) override;

    static bool holds(const Condition& condition);

private:
    bool evaluate();

    Condition conditions_[kConditions];
    int joins_[kConditions - 1] = {};
    bool hasElse_ = false;  // read by a host's pipeline runner from the parameter table
    bool isLatch_ = false;
    bool lastResult_ = false;
};

// The number a text spells in hexadecimal: each character shifts it by four bits.
std::uint32_t hexadecimalNumber(const std::string& text);

}  // namespace oc::modules
