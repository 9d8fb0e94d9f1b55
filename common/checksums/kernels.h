// The inner loops of the checksums, one portable version of each and, where
// the processor has instructions for it, a faster one chosen at run time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace common {

/// Advances a CRC-32 register (the running value before its final inversion) over bytes.
using Crc32Kernel = std::uint32_t (*)(std::uint32_t crc, const std::uint8_t* bytes,
                                      std::size_t count);

/// Compresses whole 64-byte blocks into a SHA-1 state.
using Sha1Kernel = void (*)(std::uint32_t* state, const std::uint8_t* blocks,
                            std::size_t block_count);

/// The CRC-32 kernel that runs everywhere: table look-ups, eight bytes at a time.
std::uint32_t crc32_portable(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count);

/// The SHA-1 kernel that runs everywhere.
void sha1_portable(std::uint32_t* state, const std::uint8_t* blocks, std::size_t block_count);

/// This processor's faster CRC-32 kernel, or nullptr when it has none.
Crc32Kernel crc32_accelerated();

/// This processor's faster SHA-1 kernel, or nullptr when it has none.
Sha1Kernel sha1_accelerated();

}  // namespace common
