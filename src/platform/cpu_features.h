// Which processor instruction sets the fast kernels may use, asked by every kernel's caller.
//
// Kernels that need more than the x86-64 baseline live in files of their own, compiled with their
// instruction set (cmake/OculaneKernels.cmake). A caller runs such a kernel only when canUse() says
// so and takes its plain path otherwise; both give the same results.
#pragma once

// Builds for x86-64 hold the kernels; elsewhere their files are empty and callers leave out the
// calls.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define OCULANE_X86_KERNELS 1
#else
#define OCULANE_X86_KERNELS 0
#endif

namespace oc {

enum class InstructionSet { kSsse3, kSse41, kAvx2 };

// True when this build holds kernels for `set`, the processor has it and the plain paths are not
// forced. The processor is asked once; OCULANE_PLAIN=1 in the environment, read once, forces the
// plain paths for the whole process.
bool canUse(InstructionSet set);

// While an instance lives, canUse() answers false in every thread, so that tests reach the plain
// paths on any machine and compare them with the fast ones. Instances may nest.
class ForcePlainPaths {
public:
    ForcePlainPaths();
    ~ForcePlainPaths();
    ForcePlainPaths(const ForcePlainPaths&) = delete;
    ForcePlainPaths& operator=(const ForcePlainPaths&) = delete;
};

}  // namespace oc
