// What the x86-64 processor running the program can do, asked once with CPUID.
#pragma once

namespace common {

/// The instruction sets that the accelerated checksum kernels use.
struct X86Features {
  /// Carry-less multiplication with SSE4.1: the folding CRC-32.
  bool pclmul = false;
  /// The SHA extensions with SSSE3 and SSE4.1: the SHA-1 rounds in hardware.
  bool sha = false;
};

/// The features of the processor running the program.
const X86Features& x86_features();

}  // namespace common
