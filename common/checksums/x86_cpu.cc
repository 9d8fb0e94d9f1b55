/*
 * Asks CPUID once which accelerated checksum kernels can run, and marks each one usable only
 * together with the SSE levels it also needs.
 */
#include "common/checksums/x86_cpu.h"

#include <cpuid.h>

namespace common {

namespace {

X86Features detect() {
  X86Features features;
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  // If leaf 1 or leaf 7 is unavailable, the remaining features stay false.
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return features;
  const bool ssse3 = (ecx & bit_SSSE3) != 0;
  const bool sse41 = (ecx & bit_SSE4_1) != 0;
  features.pclmul = (ecx & bit_PCLMUL) != 0 && sse41;
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return features;
  features.sha = (ebx & bit_SHA) != 0 && ssse3 && sse41;
  return features;
}

}  // namespace

const X86Features& x86_features() {
  static const X86Features features = detect();
  return features;
}

}  // namespace common
