// What the processor can run, as the dynamic loader found at start.
#pragma once

#if defined(__x86_64__)
// glibc's header spells its results _Bool, a C keyword that g++ takes in C++
// and clang does not.
#if defined(__clang__)
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool
#else
#include <sys/platform/x86.h>
#endif

namespace pendrel::Processor {

// The loader has already read the processor and the kernel's saved state, so
// asking costs no cpuid instruction: in a virtual machine each one traps to
// the hypervisor, and the compiler's own feature check runs a dozen of them
// before main, in every program that links it.
inline bool hasAVX2() { return CPU_FEATURE_ACTIVE(AVX2); }
inline bool hasSSSE3() { return CPU_FEATURE_ACTIVE(SSSE3); }

}  // namespace pendrel::Processor
#endif
