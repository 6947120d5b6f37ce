// The dispatch switch: forcing the plain paths for a scope, and for the process by environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <future>
#include <iterator>

#include "platform/cpu_features.h"

namespace oc {
namespace {

// The sets checked; anySetUsable reports whether canUse allows any one of them.
constexpr InstructionSet kEverySet[] = {InstructionSet::kSsse3, InstructionSet::kSse41, InstructionSet::kAvx2};

bool anySetUsable() {
    bool any = false;
    for (InstructionSet set : kEverySet) any = any || canUse(set);
    return any;
}

// A nested scope ending leaves the outer one in force. The forcing also holds on another thread,
// checked through std::async. Once the last scope ends, canUse returns what it returned before.
TEST(CpuFeatures, ForcedPlainPathsHoldInEveryThreadUntilTheLastScopeEnds) {
    bool before[std::size(kEverySet)];
    for (std::size_t i = 0; i < std::size(kEverySet); ++i) before[i] = canUse(kEverySet[i]);
    {
        const ForcePlainPaths outer;
        {
            const ForcePlainPaths inner;
            EXPECT_FALSE(anySetUsable());
        }
        EXPECT_FALSE(anySetUsable());
        EXPECT_FALSE(std::async(std::launch::async, anySetUsable).get());
    }
    for (std::size_t i = 0; i < std::size(kEverySet); ++i) EXPECT_EQ(canUse(kEverySet[i]), before[i]) << i;
}

TEST(CpuFeatures, PlainEnvironmentLeavesOnlyThePlainPaths) {
    const char* plain = std::getenv("OCULANE_PLAIN");
    // Meaningful only when the process starts with OCULANE_PLAIN equal to exactly "1"; otherwise
    // skipped.
    if (plain == nullptr || std::strcmp(plain, "1") != 0) GTEST_SKIP() << "runs with OCULANE_PLAIN=1";
    EXPECT_FALSE(anySetUsable());
}

}  // namespace
}  // namespace oc
