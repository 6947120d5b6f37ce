/*
 * Answers whether an optional instruction set may be used. The processor is probed once and the
 * answer cached. A live count of ForcePlainPaths guards turns every answer false while it is above
 * zero. Builds without the x86 kernels report every set as absent.
 */
#include "platform/cpu_features.h"

#include <atomic>

#include "platform/system.h"

namespace oc {
namespace {

struct Features {
    bool ssse3 = false;
    bool sse41 = false;
    bool avx2 = false;
};

Features detectFeatures() {
    Features features;
    if (environmentFlag("OCULANE_PLAIN")) return features;
#if OCULANE_X86_KERNELS
    __builtin_cpu_init();  // the answers are right even when first asked during static initialisation
    features.ssse3 = __builtin_cpu_supports("ssse3");
    features.sse41 = __builtin_cpu_supports("sse4.1");
    features.avx2 = __builtin_cpu_supports("avx2");
#endif
    return features;
}

std::atomic<int> g_forcedPlain{0};  // ForcePlainPaths instances alive

}  // namespace

bool canUse(InstructionSet set) {
    // A function-local static, so detection runs once, thread-safely, on the first call;
    // OCULANE_PLAIN is read only then.
    static const Features features = detectFeatures();
    // Checked on every call, unlike the cached features, so guards take effect at once.
    if (g_forcedPlain.load(std::memory_order_relaxed) != 0) return false;
    switch (set) {
        case InstructionSet::kSsse3: return features.ssse3;
        case InstructionSet::kSse41: return features.sse41;
        case InstructionSet::kAvx2: return features.avx2;
    }
    return false;
}

ForcePlainPaths::ForcePlainPaths() { g_forcedPlain.fetch_add(1, std::memory_order_relaxed); }

ForcePlainPaths::~ForcePlainPaths() { g_forcedPlain.fetch_sub(1, std::memory_order_relaxed); }

}  // namespace oc
